#pragma once

#include <QByteArray>

#include <string>
#include <vector>

// Distinct keys of printable ASCII that all share one value of std::hash<std::string>, so that they land in
// one bucket of a standard hash table of any size. Built for the 64-bit Murmur hash of libstdc++: the state
// after each 8-byte block is invertible, so the second block of a 16-byte key can be solved for to undo
// whatever the first block did. Empty where the standard library's hash is another (the caller checks).
std::vector<std::string> keysSharingOneStandardHash(int count);

// A JSON object with those keys (escaped where JSON asks), each holding its position.
QByteArray objectOfKeys(const std::vector<std::string>& keys);
