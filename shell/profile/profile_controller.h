#pragma once

#include "core/models/outcome.h"
#include "core/network/api_body.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class ApiClient;
class AuthController;

struct ProfileState {
    // A save runs.
    bool isLoading = false;
    // A failure to show.
    std::optional<QString> error;

    friend bool operator==(const ProfileState&, const ProfileState&) = default;
};

// What the profile page gathered for one save; an absent value is not sent.
struct ProfileUpdate {
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> email;
    std::optional<QString> phoneNumber;
    std::optional<QString> city;
    std::optional<QString> oldPassword;
    std::optional<QString> newPassword;
    std::optional<QString> bio;
    std::optional<double> consultationFee;
    std::optional<QString> clinicName;
    std::optional<QString> clinicAddress;
    std::optional<QString> primaryColor;
    std::optional<QString> partnerName;
    // Local paths of picked images.
    std::optional<QString> profilePicture;
    std::optional<QString> signatureStamp;
    std::optional<QString> facilityLogo;
};

// The fee as the server expects it: the shortest decimal text that reads back to the same value, with ".0"
// after a whole number (75 -> "75.0", 7.5 -> "7.5").
QString feeText(double fee);

// The multipart form of a save. Texts go only when not empty after trimming (passwords: as typed), then the
// picked files; the logo goes twice, as "clinic_logo" and "partner_logo". Throws when a file cannot be read.
MultipartBody buildProfileForm(const ProfileUpdate& update);

// The profile page's holder; lives only with its page, so every visit starts afresh.
class ProfileController : public QObject, public std::enable_shared_from_this<ProfileController> {
    Q_OBJECT
public:
    ProfileController(std::shared_ptr<ApiClient> client, std::shared_ptr<AuthController> auth);

    const ProfileState& state() const { return m_state; }

    // Sends the form as a multipart PATCH of "profile/"; on success the returned user replaces the signed-in
    // one and the outcome carries the success text; a failure with its text (kept in the state's error too)
    // otherwise; nothing to say once the session it started under has ended.
    QCoro::Task<Outcome> saveProfile(ProfileUpdate update);
    void clearMessages();

signals:
    void stateChanged(const ProfileState& previous, const ProfileState& current);

private:
    void publish(ProfileState next);

    std::shared_ptr<ApiClient> m_client;
    std::shared_ptr<AuthController> m_auth;
    ProfileState m_state;
};

// A controller for one profile page, over the registered ApiClient and the app's AuthController.
std::shared_ptr<ProfileController> makeProfileController();
