// zip_entry_date.h: the local date-time an archive entry's stored date stands for.
#pragma once
#include "files/date_time.h"
#include "unzip.h"

// The calendar date and time of day of the record, taken as local time as zip
// archives store it (no time-zone conversion). Out-of-range parts carry into
// the next larger one; 0 when the result is no date of the years 100 to 9999.
DateTime ZipEntryDate(const tm_unz& date);
