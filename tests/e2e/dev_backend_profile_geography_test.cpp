// The development backend as the profile page and the geography selectors meet it: a saved profile comes back
// whole, pictures included, and the three territory lists offer real, nested choices.
#include "core/async/async_helpers.h"
#include "core/models/app_user.h"
#include "core/network/api_client.h"
#include "core/storage/secure_storage.h"
#include "core/storage/session_store.h"
#include "shell/profile/profile_controller.h"
#include "shell/ui/geography/geography_controller.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/ui/e2e_app.h"
#include "tools/dev-backend/dev_backend.h"
#include "tools/dev-backend/dev_backend_server.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Json = nlohmann::ordered_json;

// The tests talk to a development backend over HTTP through the app's own ApiClient and read the
// answers as the app's models. The fixture gives each test a fresh backend, an empty in-memory
// store and a client that shares the backend's signing secret. signInAs() skips the login page and
// puts tokens straight into the session store, so it comes before any profile or geography call.
// Checks on a save compare its reply with a separate read, and pictures are fetched by their
// address.
const QString kSecretDevBackendProfileGeographyTest = QStringLiteral("dev-backend-profile-secret");

class DevBackendRoad : public ::testing::Test {
  protected:
    // The storage and the session store are shared by the whole process, so both are renewed
    // before anything can read a token left by an earlier test. The backend comes before the
    // client, which needs its origin.
    void SetUp() override {
        SecureStorage::install(std::make_shared<InMemorySecureStorage>());
        SessionStore::instance().resetMemoryForTesting();
        dev = std::make_unique<e2e::Backend>(e2e::Backend::Options{
            .signingSecret = kSecretDevBackendProfileGeographyTest, .accountPassword = QStringLiteral("dev-backend-profile-password")});

        ApiClientOptions options;
        options.serverOrigin = dev->server().origin();
        // Must equal the secret given to the backend above, since the client signs with it and the
        // backend checks against its own.
        options.signingSecret = kSecretDevBackendProfileGeographyTest;
        client = std::make_shared<ApiClient>(options);
    }

    // The client goes before the server it talks to, and the storage is taken away last.
    void TearDown() override {
        client.reset();
        dev.reset();
        SecureStorage::install(nullptr);
    }

    // The name must be one of the backend's accounts. The tokens are issued by the backend itself,
    // so it accepts them as it would those of a login.
    void signInAs(const QString& username) {
        DevAccount* account = dev->backend().findAccount(username);
        ASSERT_NE(account, nullptr);
        const DevBackend::TokenPair tokens = dev->backend().issueTokens(*account);
        async::waitFor(SessionStore::instance().saveTokens(tokens.access, tokens.refresh));
    }

    // Sends the update as the multipart form the app builds and returns the user found in the
    // reply. A reply without "data" throws at at(), which fails the test.
    AppUser savedProfile(const ProfileUpdate& update) {
        const ApiReply reply =
            async::waitFor(client->patch(QStringLiteral("profile/"), ApiBody(buildProfileForm(update))));
        EXPECT_EQ(reply.statusCode, 200) << reply.body.dump();
        return AppUser::fromJson(reply.body.at("data"));
    }

    AppUser fetchedProfile() {
        const ApiReply reply = async::waitFor(client->get(QStringLiteral("profile/")));
        return AppUser::fromJson(reply.body.at("data"));
    }

    // What an image view would load from a profile's picture address.
    QByteArray download(const QString& path) {
        // A plain manager, not the ApiClient, so the request carries no session token: the address
        // alone has to be enough. Any failure, a wait beyond 5 seconds included, gives an empty
        // array, which the last check of the save test relies on.
        QNetworkAccessManager manager;
        // The manager is the reply's parent. Declared after it, the reply is destroyed first; the
        // other way round it would be deleted twice.
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(QUrl(dev->server().origin() + path))));
        if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 5000)) return {};
        return reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    }

    std::unique_ptr<e2e::Backend> dev;
    std::shared_ptr<ApiClient> client;
};

TEST_F(DevBackendRoad, AProfileSaveKeepsEveryFieldAndServesThePicturesBack) {
    signInAs(QStringLiteral("surgeon"));
    QTemporaryDir folder;
    // Returns the full path. The file is closed when the lambda returns, so its bytes are on disk
    // before the upload reads them. The folder has to live until the last save.
    const auto writeFile = [&folder](const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    ProfileUpdate update;
    update.firstName = QStringLiteral("Adel");
    update.bio = QStringLiteral("Laparoscopic surgery.");
    // A half is exact in binary, so the fee can be compared with plain equality after its trip
    // through text and JSON.
    update.consultationFee = 7500.5;
    update.clinicName = QStringLiteral("Sharaf Day Surgery");
    update.clinicAddress = QStringLiteral("Khormaksar, Aden");
    update.primaryColor = QStringLiteral("#10B981");
    // Eight bytes of PNG signature and four letters make the length of 12. The letters differ from
    // file to file, so a picture served under the wrong field would be noticed.
    update.profilePicture = writeFile(QStringLiteral("me.png"), QByteArray("\x89PNG\r\n\x1a\nface", 12));
    // The space in the name is deliberate input: the address that comes back must still work in a
    // plain request.
    update.signatureStamp = writeFile(QStringLiteral("stamp mark.png"), QByteArray("\x89PNG\r\n\x1a\nstmp", 12));
    update.facilityLogo = writeFile(QStringLiteral("logo.png"), QByteArray("\x89PNG\r\n\x1a\nlogo", 12));

    const AppUser saved = savedProfile(update);
    // A later read gives what the save answered: the fields live on the account, not in the reply only.
    for (const AppUser& user : {saved, fetchedProfile()}) {
        EXPECT_EQ(user.doctorBio, QStringLiteral("Laparoscopic surgery."));
        EXPECT_EQ(user.doctorFee, 7500.5);
        EXPECT_EQ(user.clinicName, QStringLiteral("Sharaf Day Surgery"));
        EXPECT_EQ(user.clinicAddress, QStringLiteral("Khormaksar, Aden"));
        EXPECT_EQ(user.clinicPrimaryColor, QStringLiteral("#10B981"));
        // The four are optional and dereferenced below, so a missing one has to end the test here.
        ASSERT_TRUE(user.profilePicture && user.doctorStamp && user.clinicLogo && user.partnerLogo);
    }
    EXPECT_EQ(download(*saved.profilePicture), QByteArray("\x89PNG\r\n\x1a\nface", 12));
    EXPECT_EQ(download(*saved.doctorStamp), QByteArray("\x89PNG\r\n\x1a\nstmp", 12));
    EXPECT_EQ(download(*saved.clinicLogo), QByteArray("\x89PNG\r\n\x1a\nlogo", 12));
    // The form sent one logo, yet it is expected under two fields, the clinic's and the partner's,
    // with the same bytes.
    EXPECT_EQ(download(*saved.partnerLogo), QByteArray("\x89PNG\r\n\x1a\nlogo", 12));

    // A second save without files keeps the pictures; a new picture gets a new address.
    ProfileUpdate textOnly;
    textOnly.city = QStringLiteral("Aden");
    EXPECT_EQ(savedProfile(textOnly).profilePicture, saved.profilePicture);
    ProfileUpdate newPicture;
    // The same file name is used again with other bytes, so the new address cannot come from the
    // name alone.
    newPicture.profilePicture = writeFile(QStringLiteral("me.png"), QByteArray("\x89PNG\r\n\x1a\nnew!", 12));
    const AppUser replaced = savedProfile(newPicture);
    ASSERT_TRUE(replaced.profilePicture);
    EXPECT_NE(replaced.profilePicture, saved.profilePicture);
    EXPECT_EQ(download(*replaced.profilePicture), QByteArray("\x89PNG\r\n\x1a\nnew!", 12));
    EXPECT_TRUE(download(*saved.profilePicture).isEmpty()) << "the replaced picture is gone";
}

TEST_F(DevBackendRoad, AnUnreadableFeeChangesNothing) {
    signInAs(QStringLiteral("doctor"));
    const AppUser before = fetchedProfile();
    // Built by hand because the fee in ProfileUpdate is a number and could not carry "1,500". The
    // valid bio stands before the bad fee, so a backend that stored fields one by one would leave
    // it changed.
    MultipartBody form;
    form.addField(QStringLiteral("bio"), QStringLiteral("changed"));
    form.addField(QStringLiteral("consultation_fee"), QStringLiteral("1,500"));
    EXPECT_ANY_THROW(async::waitFor(client->patch(QStringLiteral("profile/"), ApiBody(std::move(form)))));
    const AppUser after = fetchedProfile();
    EXPECT_EQ(after.doctorBio, before.doctorBio);
    EXPECT_EQ(after.doctorFee, before.doctorFee);
}

TEST_F(DevBackendRoad, EveryGeographyLevelOffersChoicesThatNest) {
    signInAs(QStringLiteral("med_rep"));
    auto geography = GeographyController::create(client);
    // The controller loads the governorates by itself once created; the test only waits for them
    // to appear in its state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !geography->state().governorates.empty(); }, 5000));
    const auto& governorates = geography->state().governorates;
    EXPECT_GE(governorates.size(), 5u);
    for (const GeoArea& governorate : governorates) {
        EXPECT_NE(governorate.id, 0);
        EXPECT_NE(governorate.nameEn, QStringLiteral("Unknown"));
        EXPECT_NE(governorate.nameAr, governorate.nameEn);
    }

    // Taken by position. Its own English name is the prefix its regions must carry, so the check
    // does not depend on which governorate stands there.
    const GeoArea aden = governorates[1];
    const std::vector<GeoArea> regions = async::waitFor(geography->loadRegions(aden.id));
    ASSERT_FALSE(regions.empty());
    for (const GeoArea& region : regions)
        EXPECT_TRUE(region.nameEn.startsWith(aden.nameEn)) << region.nameEn.toStdString();
    // The same rule one level down: the names of the sub-regions must start with the name of the
    // region they were asked for.
    const std::vector<GeoArea> subRegions = async::waitFor(geography->loadSubRegions(regions.front().id));
    ASSERT_FALSE(subRegions.empty());
    for (const GeoArea& subRegion : subRegions) {
        EXPECT_TRUE(subRegion.nameEn.startsWith(regions.front().nameEn)) << subRegion.nameEn.toStdString();
    }
    // The regions' ids are the ones the seeded leads carry, so a geography filter finds leads.
    std::size_t leadsInRegions = 0;
    for (const GeoArea& region : regions) {
        const ApiReply leads =
            async::waitFor(client->get(QStringLiteral("marketing/leads/"), apiQuery({{"region", region.id}})));
        // Summed over the regions, since a single region may hold no leads; one lead in any of
        // them is enough.
        leadsInRegions += leads.body.at("data").at("results").size();
    }
    EXPECT_GT(leadsInRegions, 0u);

    // A parent that does not exist has no children.
    EXPECT_TRUE(async::waitFor(geography->loadRegions(999)).empty());
    EXPECT_TRUE(async::waitFor(geography->loadSubRegions(7)).empty());
}

}  // namespace
