#pragma once

#include <QString>

// The 70 characters a representative's password is made of: a-z, A-Z, 0-9 and "!@#$%^&*".
extern const char kRepPasswordAlphabet[71];

// A new representative's password: 10 characters drawn uniformly from the alphabet through the application's
// secure random source. It goes out once in the hire request and is shown once; it is never stored or logged.
QString generateRepPassword();
