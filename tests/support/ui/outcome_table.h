#pragma once

// One table across screens for the outcome of an operation a press starts: the reply is held while the user
// stays, opens a page above, goes Back, picks another tab, signs out, or signs out and another account signs in;
// then it is let go as a success and as a refusal. Each case asserts what the window shows and how many times, and
// that nothing shows once the session ended.
//
// A test program adds its rows and instantiates the table:
//   class MyOutcomes : public outcome_table::OutcomeTable {};
//   TEST_P(MyOutcomes, TheOutcomeReachesTheUserOnce) { runCase(); }
//   INSTANTIATE_TEST_SUITE_P(Screens, MyOutcomes, ::testing::ValuesIn(outcome_table::casesOf(kRows)),
//                            outcome_table::caseName);

#include "core/storage/local_store.h"
#include "tests/support/fake_backend_test.h"
#include "tests/support/ui/snack_bar_recorder.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AppRouter;
class QWidget;

namespace outcome_table {

// Where the user goes while the reply is held.
enum class Move { stay, above, back, tab, signOut, otherAccount };

// The locations the table's router knows besides the screen's: the page the screen is pushed over, a page to open
// above it, another tab of the bar, and the login page.
inline const QString kBase = QStringLiteral("/base");
inline const QString kAbove = QStringLiteral("/above");
inline const QString kTab = QStringLiteral("/tab");
inline const QString kLogin = QStringLiteral("/login");
inline const QString kScreen = QStringLiteral("/screen");

struct Row {
    const char* name;
    // Serves what the screen loads, and answers the operation's own request (method, path) with reply, which the
    // table holds until it lets it go.
    std::function<void(FakeRestService&, FakeResponse reply)> routes;
    const char* method;
    const char* path;
    // The screen, pushed at kScreen over kBase; ready says when it can be pressed.
    std::function<QWidget*()> make;
    std::function<bool(QWidget*)> ready;
    // The press; the table then waits for the request.
    std::function<void(QWidget*)> press;
    // True once the operation has ended, after the reply was let go; when not given, once no operation on the
    // kit's outcome route is still running.
    std::function<bool()> ended;
    // What the server answers when the case lets it succeed.
    int successStatus = 200;
    nlohmann::ordered_json successBody = {{"status", "success"}, {"data", nlohmann::ordered_json::object()}};
    // The text of the success bar (none: nothing shows on success).
    std::optional<QString> success;
    // The refusal the server sends, as its "message"; the red bar contains it.
    QString refusal = QStringLiteral("Refused by the head office.");
    // The role signed in at the start; empty: the case starts signed out (a registration).
    QString role = QStringLiteral("MED_REP");
    // The moves that mean something for the screen (a signed-out screen cannot sign out).
    std::vector<Move> moves = {Move::stay, Move::above, Move::back, Move::tab, Move::signOut, Move::otherAccount};
    // The user's Back on the screen; the router's pop when not given.
    std::function<void(AppRouter&, QWidget*)> back;
    // More locations the router knows (a role's home the screen goes to), each a plain page.
    QStringList locations;
    // Checks after a case (the location a success leads to, state the holder keeps): the move and whether it was
    // refused.
    std::function<void(AppRouter&, Move, bool refused)> after;
};

struct Case {
    Row row;
    Move move;
    bool refused;
};

std::vector<Case> casesOf(const std::vector<Row>& rows);
// gtest names the case instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* out);
std::string caseName(const ::testing::TestParamInfo<Case>& info);
const char* moveName(Move move);

class OutcomeTable : public FakeBackendTest, public ::testing::WithParamInterface<Case> {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Drives the case through the router and asserts it.
    void runCase();
    // A subclass's holders begin each case afresh (app-wide entries of features).
    virtual void resetHolders() {}

    std::unique_ptr<AppRouter> router;
    std::unique_ptr<SnackBarRecorder> shown;
    QTemporaryDir storeFolder;
    std::unique_ptr<LocalStore> store;
};

}  // namespace outcome_table
