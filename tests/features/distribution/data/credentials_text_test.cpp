/*
 * Feeds success messages to the parser that digs a login out of free text and compares the user
 * name, the password and the fixed name and role it fills in.
 */
#include "features/distribution/data/credentials_text.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// A value runs to the end of its line, with outer blanks cut and inner ones kept. In "User: x
// Pass: y" the user is therefore "x Pass: y", while the password label is still found mid-line and
// gives "y". A password alone is enough for a result; a user alone is not.
TEST(CredentialsText, TheLastUserAndPassLinesGiveTheLoginWithTheWholeRestOfTheLine) {
    const struct {
        const char* name;
        QString text;
        bool carries;
        QString user, pass;
    } cases[] = {
        {"a password with a blank", "Hospital onboarded.\nUser:  771000111 \nPass: my pass ", true, "771000111",
         "my pass"},
        {"a comma stays in the password", "User: 777123456\nPass: a,b;c|d", true, "777123456", "a,b;c|d"},
        {"worded Password: and Username:", "Clinic onboarded!\nUsername: 771\nPassword: x9 Yt2", true, "771", "x9 Yt2"},
        {"labels in other case", "USER: 5\npassword: Q", true, "5", "Q"},
        {"two pairs: the later wins", "User: a\nPass: b\nUser: c\nPass: d", true, "c", "d"},
        {"one line holds both", "User: x Pass: y", true, "x Pass: y", "y"},
        {"a password alone", "Done.\nPass: only", true, "", "only"},
        {"no password label", "Clinic onboarded successfully.\nUser: 771", false, "", ""},
        {"a word ending in pass is no label", "Bypass: none", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = credentialsInSuccessText(c.text);
        // Must stop on a mismatch, because the result is dereferenced below.
        ASSERT_EQ(got.has_value(), c.carries);
        if (!got) continue;
        EXPECT_EQ(got->username, c.user);
        EXPECT_EQ(got->password, c.pass);
        EXPECT_EQ(got->name, QStringLiteral("Facility Admin"));
        EXPECT_EQ(got->role, QStringLiteral("Director/Surgeon"));
    }
}

}  // namespace
