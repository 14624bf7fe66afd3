// signature_problem.h: what the publisher's tool says of a catalogue's signature, for check and verify.
#pragma once
#include <string>

// "" when the signature at signaturePath is a good one of catalogueBytes by
// the public key in publicKeyFile; otherwise one line naming the file and
// what failed, in plain words.
std::string SignatureProblem(const std::string& catalogueBytes, const std::string& signaturePath,
                             const std::string& publicKeyFile);
