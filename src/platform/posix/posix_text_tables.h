// posix_text_tables.h: the wizard's texts as the native build serves them, made from resources/strings/.
#pragma once

// One table per built-in language, in the order of kBuiltInLanguages; each
// holds kTextCount texts in the order of their ids, from kFirstTextId, as
// Windows-1252 bytes, the ANSI code page the Windows build reads them in.
extern const char* const* const kPosixTextTables[];
