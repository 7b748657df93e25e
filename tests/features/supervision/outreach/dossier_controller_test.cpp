/*
 * Checks the state that the dossier controller leaves behind when a scripted service answers it,
 * with no screen involved. A test registers replies by method and path, starts one of the
 * controller's coroutines through a small wrapper coroutine, and spins until that wrapper reports
 * the end. It then reads the slots and messages in the controller's state, or the body and path of
 * the last recorded request. The controller is built anew in the set-up, so a dossier or message
 * found in a test was put there by that same test.
 */
#include "features/supervision/data/supervision_services.h"
#include "features/supervision/state/dossier_controller.h"
#include "tests/features/supervision/outreach/outreach_fixture.h"

#include <QCoro/QCoroTask>

class DossierControllerTest : public OutreachTest {
  protected:
    void SetUp() override {
        OutreachTest::SetUp();
        controller = std::make_shared<DossierController>(dossierRepositoryEntry());
    }

    // The lambda takes the task and the flag as parameters instead of capturing them: parameters
    // live in the coroutine's frame, while captures would die with the temporary closure at the
    // first suspension. The flag is a reference to a local, so the wait has to happen before this
    // method returns.
    void run(QCoro::Task<void> task) {
        bool done = false;
        [](QCoro::Task<void> t, bool& d) -> QCoro::Task<void> {
            co_await std::move(t);
            d = true;
        }(std::move(task), done);
        ASSERT_TRUE(settle([&] { return done; }));
    }

    // The optional tells "not answered yet" from "answered false", so settle can wait for either
    // outcome. The interaction type is fixed to phone_call, which the request body check further
    // down relies on.
    bool note(const char* leadId, const char* content = "Met the owner", const char* next = "") {
        std::optional<bool> result;
        [](DossierController& c, QString lead, QString text, QString plan, std::optional<bool>& r) -> QCoro::Task<void> {
            r = co_await c.addOutreachNote(lead, text, QStringLiteral("phone_call"), plan);
        }(*controller, QString::fromUtf8(leadId), QString::fromUtf8(content), QString::fromUtf8(next), result);
        EXPECT_TRUE(settle([&] { return result.has_value(); }));
        return result.value_or(false);
    }

    // A second call for the same id replaces the first reply, which lets a test load well once and
    // then fail on the same path.
    void userDossier(qint64 id, Json data) {
        service->route("GET", QStringLiteral("marketing/outreach/%1/detail-api/").arg(id),
                       FakeResponse::json(200, {{"status", "success"}, {"data", std::move(data)}}));
    }

    std::shared_ptr<DossierController> controller;
};

TEST_F(DossierControllerTest, LoadsKeepTheIdOfEachSlot) {
    userDossier(12, {{"full_name", "Huda"}, {"lead_id", "L-1"}});
    service->route("GET", "marketing/visits/4/dossier-api/",
                   FakeResponse::json(200, {{"status", "success"}, {"data", {{"lead_name", "Dr. Ali"}}}}));
    // Neither body carries an id, so the state can tell 12 from 13 and 4 from 5 only by the id
    // given to the load. The user slot also has to survive the visit load that follows.
    run(controller->loadUserDossier(12));
    run(controller->loadVisitDossier(4));
    const DossierState& state = controller->state();
    ASSERT_TRUE(state.userDossierFor(12));
    EXPECT_EQ(state.userDossierFor(12)->fullName, "Huda");
    EXPECT_FALSE(state.userDossierFor(13));
    ASSERT_TRUE(state.visitDossierFor(4));
    EXPECT_FALSE(state.visitDossierFor(5));
    EXPECT_FALSE(state.isLoading);
}

TEST_F(DossierControllerTest, AFailedLoadKeepsTheSlotAndSaysWhy) {
    userDossier(12, {{"full_name", "Huda"}});
    run(controller->loadUserDossier(12));
    // The reply still says success, but a string stands where a boolean belongs, so the failure
    // comes from reading the body and not from the status.
    userDossier(12, {{"adoption", {{"is_active_facility", "true"}}}});
    run(controller->loadUserDossier(12));
    ASSERT_TRUE(controller->state().userDossierFor(12));
    EXPECT_EQ(controller->state().userDossierFor(12)->fullName, "Huda");
    ASSERT_TRUE(controller->state().errorMessage);
    EXPECT_TRUE(controller->state().errorMessage->startsWith("Unexpected Runtime Error: "));

    // The server's own message wins when it sends one; without it the controller's fixed text
    // takes its place. Both come after the same prefix.
    const struct {
        Json body;
        const char* expected;
    } refusals[] = {
        {{{"status", "denied"}, {"message", "Visit archived"}}, "Unexpected Runtime Error: Exception: Visit archived"},
        {{{"status", "denied"}}, "Unexpected Runtime Error: Exception: Failed to load visit activity dossier."},
    };
    for (const auto& r : refusals) {
        service->route("GET", "marketing/visits/9/dossier-api/", FakeResponse::json(200, r.body));
        run(controller->loadVisitDossier(9));
        EXPECT_FALSE(controller->state().visitDossier);
        EXPECT_EQ(controller->state().errorMessage, QString::fromUtf8(r.expected));
    }
    userDossier(12, {{"full_name", "Huda"}});
    // Called without run: a QCoro task starts at the call and runs to its first suspension, so the
    // next check sees the state while the load is still under way.
    controller->loadUserDossier(12);
    EXPECT_FALSE(controller->state().errorMessage);  // the next operation clears the old text at once
}

TEST_F(DossierControllerTest, NotesJoinTheThreadOfTheirOwnLeadOnly) {
    const QString path = QStringLiteral("marketing/leads/L-1/threads/add/");
    service->route("POST", path,
                   FakeResponse::json(200, {{"status", "success"}, {"thread", {{"id", 3}, {"content", "Met the owner"}}}}));
    EXPECT_TRUE(note("L-1"));
    EXPECT_EQ(controller->state().successMessage, QStringLiteral("Note saved!"));  // no dossier held
    EXPECT_EQ(service->lastRequest().json(), (Json{{"content", "Met the owner"},
                                                   {"interaction_type", "phone_call"},
                                                   {"next_action_plan", ""},
                                                   {"next_follow_up_date", nullptr}}));

    // The held dossier starts with note 1 and the service answers the post with note 3. The new
    // note goes to the front, so the thread reads 3, 1.
    userDossier(12, {{"lead_id", "L-1"}, {"threads", Json::array({{{"id", 1}, {"content", "First call"}}})}});
    run(controller->loadUserDossier(12));
    EXPECT_TRUE(note("L-1"));
    const UserOutreachDossier* dossier = controller->state().userDossierFor(12);
    ASSERT_TRUE(dossier);
    ASSERT_EQ(dossier->threads.size(), 2);
    EXPECT_EQ(dossier->threads.front().id, 3);
    EXPECT_EQ(controller->state().successMessage, DossierController::kNoteLogged);
    EXPECT_FALSE(controller->state().isSubmitting);

    service->route("POST", "marketing/leads/L-2/threads/add/",
                   FakeResponse::json(200, {{"status", "success"}, {"thread", {{"id", 4}}}}));
    EXPECT_TRUE(note("L-2"));
    EXPECT_EQ(controller->state().userDossierFor(12)->threads.size(), 2);  // another lead's note stays out
}

TEST_F(DossierControllerTest, ALeadIdStaysOnePathSegmentAndRefusalsFail) {
    // The prefix route answers whatever the lead id turns into, so the test can inspect the path
    // that was really sent.
    service->routePrefix("POST", "marketing/leads/", [](const RecordedRequest&) {
        return FakeResponse::json(200, {{"status", "nope"}});
    });
    // Left raw, the slash would add a path segment and the question mark would start a query.
    // Encoded, a/b?c becomes a%2Fb%3Fc and stays between leads/ and /threads/.
    EXPECT_FALSE(note("a/b?c"));
    EXPECT_EQ(service->lastRequest().path, "/api/marketing/leads/a%2Fb%3Fc/threads/add/");
    EXPECT_EQ(controller->state().errorMessage,
              QStringLiteral("Unexpected Runtime Error: Exception: Failed to post outreach strategy note."));
}
