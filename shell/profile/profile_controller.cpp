/*
 * Saves the profile page: the gathered values become a multipart form, the form goes out as a
 * PATCH, and the user in the reply is handed to the AuthController. The page follows along through
 * stateChanged, which publish emits on each change of state. An answer that arrives after the
 * session has ended is dropped before anything more is published.
 */
#include "shell/profile/profile_controller.h"

#include "core/network/api_refusal.h"

#include "core/logging/logging.h"
#include "core/models/app_user.h"
#include "core/models/json_io.h"
#include "core/network/api_client.h"
#include "core/network/api_failure.h"
#include "core/network/api_response.h"
#include "core/startup/service_locator.h"
#include "shell/auth/auth_controller.h"

#include <QFile>

#include <charconv>
#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

const QString kServerErrorText = QStringLiteral("A server error occurred. Please try again.");

// Trimming only decides whether the text is blank; the value itself is sent as it came, with its
// outer spaces.
void addText(MultipartBody& form, const char* key, const std::optional<QString>& value) {
    if (value && !value->trimmed().isEmpty()) form.addField(QString::fromLatin1(key), *value);
}

// No trimming here, since spaces can belong to a password: one of three spaces is sent, an empty
// one is not.
void addPassword(MultipartBody& form, const char* key, const std::optional<QString>& value) {
    if (value && !value->isEmpty()) form.addField(QString::fromLatin1(key), *value);
}

void addImage(MultipartBody& form, const char* key, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("Cannot read the file " + path.toStdString());
    // Either separator may end the folder part, so "C:\pics\a.png" gives "a.png". Without a
    // separator both searches return -1, and mid(0) keeps the whole name.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    form.addFile(QString::fromLatin1(key), path.mid(cut + 1), file.readAll());
}

// What the user reads for a failed save.
QString saveFailureText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const TransportError& transport) {
        // The server's own message wins when the failed request still brought an object reply;
        // without one the user reads the general text.
        if (const auto& reply = transport.response(); reply && reply->body.is_object()) {
            if (auto message = replyMessage(reply->body)) return *message;
        }
        return kServerErrorText;
    } catch (...) {
        QString text = errorText(error);
        return text.remove(QStringLiteral("Exception: "));
    }
}

}  // namespace

QString feeText(double fee) {
    char buffer[64];
    // to_chars ignores the locale, so the decimal sign is a point in Arabic too. 75 comes out as
    // "75" and gets ".0" below, while a text with an exponent, "nan" or "inf" stays as it is.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, fee);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('n')))
        text += QStringLiteral(".0");
    return text;
}

MultipartBody buildProfileForm(const ProfileUpdate& u) {
    MultipartBody form;
    addText(form, "first_name", u.firstName);
    addText(form, "last_name", u.lastName);
    addText(form, "email", u.email);
    addText(form, "phone_number", u.phoneNumber);
    addText(form, "city", u.city);
    addPassword(form, "old_password", u.oldPassword);
    addPassword(form, "new_password", u.newPassword);
    addText(form, "bio", u.bio);
    if (u.consultationFee) form.addField(QStringLiteral("consultation_fee"), feeText(*u.consultationFee));
    addText(form, "clinic_name", u.clinicName);
    addText(form, "clinic_address", u.clinicAddress);
    addText(form, "primary_color", u.primaryColor);
    addText(form, "partner_name", u.partnerName);
    if (u.profilePicture) addImage(form, "profile_picture", *u.profilePicture);
    if (u.signatureStamp) addImage(form, "signature_stamp", *u.signatureStamp);
    if (u.facilityLogo) {
        addImage(form, "clinic_logo", *u.facilityLogo);
        addImage(form, "partner_logo", *u.facilityLogo);
    }
    return form;
}

ProfileController::ProfileController(std::shared_ptr<ApiClient> client, std::shared_ptr<AuthController> auth)
    : m_client(std::move(client)), m_auth(std::move(auth)) {}

void ProfileController::publish(ProfileState next) {
    // The new state is in place before the signal goes out, so a slot that calls state() sees the
    // same value as the signal's second argument.
    ProfileState previous = std::move(m_state);
    m_state = std::move(next);
    emit stateChanged(previous, m_state);
}

void ProfileController::clearMessages() {
    // Without an error there is nothing to change, and no signal is sent.
    if (!m_state.error) return;
    ProfileState next = m_state;
    next.error.reset();
    publish(std::move(next));
}

QCoro::Task<Outcome> ProfileController::saveProfile(ProfileUpdate update) {
    // Keeps the controller alive until the save ends, even if its page closes first. It must
    // therefore be owned by a shared_ptr, or shared_from_this throws.
    auto self = shared_from_this();
    // The saved user is the account's that saved it; an answer after its session ended changes nothing.
    const SessionTicket since = SessionTicket::now();
    publish(ProfileState{true, std::nullopt});

    // C++ allows no co_await inside a catch block, so the error is carried out of it and reported
    // below.
    std::exception_ptr failure;
    try {
        MultipartBody form = buildProfileForm(update);
        const ApiReply reply = co_await m_client->patch(QStringLiteral("profile/"), ApiBody(std::move(form)));
        const Json& body = reply.body;
        if (!isSuccessEnvelope(body)) {
            const auto message = replyMessage(body);
            throw std::runtime_error(message ? message->toStdString() : std::string("Failed to update settings."));
        }
        const Json* data = jsonio::member(body, "data");
        if (!data || !data->is_object()) throw std::runtime_error("The server sent no profile with its reply.");
        m_auth->updateUser(AppUser::fromJson(*data), since);
    } catch (...) {
        failure = std::current_exception();
    }
    // Tested before the failure, so an error from an ended session is neither reported nor shown.
    if (!since.holds()) co_return Outcome::replaced();
    if (failure) {
        co_await reportError(failure);
        const QString text = saveFailureText(failure);
        publish(ProfileState{false, text});
        co_return Outcome::failure(text);
    }
    publish(ProfileState{false, std::nullopt});
    co_return Outcome::success(QStringLiteral("✅ Profile and settings saved successfully!"));
}

std::shared_ptr<ProfileController> makeProfileController() {
    return std::make_shared<ProfileController>(ServiceLocator::instance().get<ApiClient>(), authEntry());
}
