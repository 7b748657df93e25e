/*
 * Serves sign-in, token refresh, registration, the profile and its pictures for the development
 * backend. Each handler reads its request, returns a failure envelope as soon as a check fails,
 * and otherwise works on the accounts and tokens that DevBackend holds. Login and registration
 * hand out a token pair together with the profile; the profile handlers find their account again
 * through the access token of such a pair. Files sent with a profile update are kept in the
 * account, and the picture route serves them under the path stored with them.
 */
#include "tools/dev-backend/auth_routes.h"

#include "tools/dev-backend/dev_backend.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QStringList>

#include <map>
#include <string>

using nlohmann::ordered_json;

namespace {

// The roles the registration form offers; the first two work without an organisation.
const QStringList kRegistrationRoles = {
    QStringLiteral("MED_REP"),  QStringLiteral("SALES_REP"),  QStringLiteral("DISTRIBUTOR"),
    QStringLiteral("SUPERVISOR_DISTRIBUTOR"), QStringLiteral("SUPPLIER"), QStringLiteral("WHOLESALER"),
    QStringLiteral("PHARMACY"), QStringLiteral("LABORATORY"), QStringLiteral("RADIOLOGY"),
    QStringLiteral("HOSPITAL_ADMIN"), QStringLiteral("SURGEON"), QStringLiteral("AGGREGATOR")};

// Gives an empty text for whatever is not a string member: a body that is no object (malformed
// JSON included), a missing key, or a value of another type such as a number. Callers therefore
// only have to test for empty.
QString textField(const ordered_json& body, const char* key) {
    if (!body.is_object()) return {};
    const auto it = body.find(key);
    if (it == body.end() || !it->is_string()) return {};
    return QString::fromStdString(it->get<std::string>());
}

ordered_json tokenData(const DevBackend::TokenPair& tokens) {
    return {{"access", tokens.access.toStdString()}, {"refresh", tokens.refresh.toStdString()}};
}

DevReply login(DevBackend& backend, const DevRequest& request) {
    const ordered_json body = request.json();
    const QString username = textField(body, "username").trimmed();
    // Taken as typed, spaces included, unlike the username, which is trimmed.
    const QString password = textField(body, "password");
    if (username.isEmpty() || password.isEmpty())
        return DevBackend::failure(400, QStringLiteral("Username and password are required."));
    DevAccount* account = backend.findAccount(username);
    // An unknown username and a wrong password share one answer, so this reply does not tell which
    // of the two was wrong.
    if (!account || !backend.isPasswordValid(*account, password))
        return DevBackend::failure(401, QStringLiteral("No active account found with the given credentials"));
    ordered_json data = tokenData(backend.issueTokens(*account));
    data["user_profile"] = account->profile();
    return DevReply::json(200, DevBackend::envelope(std::move(data), QStringLiteral("Signed in.")));
}

DevReply refresh(DevBackend& backend, const DevRequest& request) {
    const QString refreshToken = textField(request.json(), "refresh");
    // A refresh token works once: refreshTokens removes it and issues a new pair, so sending the
    // same token again gets 401.
    const auto tokens = backend.refreshTokens(refreshToken);
    if (!tokens) return DevBackend::failure(401, QStringLiteral("Token is invalid or expired"));
    return DevReply::json(200, DevBackend::envelope(tokenData(*tokens), QStringLiteral("Token refreshed.")));
}

DevReply registerAccount(DevBackend& backend, const DevRequest& request) {
    const ordered_json body = request.json();
    if (!body.is_object()) return DevBackend::failure(400, QStringLiteral("A JSON object is required."));
    // Upper case comes before the lookup in the role list, so "med_rep" is accepted and stored as
    // MED_REP.
    const QString role = textField(body, "role").toUpper();
    const QString firstName = textField(body, "first_name").trimmed();
    const QString lastName = textField(body, "last_name").trimmed();
    const QString phone = textField(body, "phone").trimmed();
    const QString password = textField(body, "password");
    const QString organization = textField(body, "organization_name").trimmed();

    if (!kRegistrationRoles.contains(role)) return DevBackend::failure(400, QStringLiteral("This role cannot register."));
    if (firstName.isEmpty() || lastName.isEmpty() || phone.isEmpty())
        return DevBackend::failure(400, QStringLiteral("First name, last name and phone are required."));
    if (password.size() < 6) return DevBackend::failure(400, QStringLiteral("The password must have at least 6 characters."));
    const bool needsOrganization = role != QLatin1String("MED_REP") && role != QLatin1String("SALES_REP");
    if (needsOrganization && organization.isEmpty())
        return DevBackend::failure(400, QStringLiteral("The organization name is required for this role."));
    // The phone becomes the username, so it has to be free. findAccount also compares usernames,
    // e-mails and the number with its country code, and a match on any of them refuses the
    // registration.
    if (backend.findAccount(phone))
        return DevBackend::failure(400, QStringLiteral("An account with this phone number already exists."));

    DevAccount account;
    account.username = phone;
    account.email = textField(body, "email").trimmed();
    // The code takes part in finding the account later: findAccount accepts its digits followed by
    // the phone, so an account without one sent is also found as +967 and the number.
    account.phoneCode = textField(body, "phone_code").isEmpty() ? QStringLiteral("+967") : textField(body, "phone_code");
    account.phone = phone;
    account.role = role;
    account.firstName = firstName;
    account.lastName = lastName;
    account.password = password;
    // addAccount assigns the id, which the clinic and organisation ids below are made from: id 20
    // gives clinic-20 or org-20. The changes go to the stored account, since the local one has
    // been moved from.
    DevAccount& created = backend.addAccount(std::move(account));
    // A surgeon's organisation name becomes a clinic; for the other roles that need a name it
    // becomes a partner organisation. MED_REP and SALES_REP get neither, even when the form
    // carries a name.
    if (role == QLatin1String("SURGEON")) {
        created.clinicId = QStringLiteral("clinic-%1").arg(created.id);
        created.clinicName = organization;
        const QString specialty = textField(body, "specialization");
        created.doctorSpecialty = specialty.isEmpty() ? QStringLiteral("general_surgery") : specialty;
    } else if (needsOrganization) {
        created.partnerOrganizationId = QStringLiteral("org-%1").arg(created.id);
        created.partnerName = organization;
    }

    // Built after the clinic or partner fields are filled, so the profile in the reply already
    // shows them.
    ordered_json data = tokenData(backend.issueTokens(created));
    data["role"] = created.role.toStdString();
    data["user_profile"] = created.profile();
    return DevReply::json(201, DevBackend::envelope(std::move(data), QStringLiteral("Account created successfully.")));
}

// The form's file parts and the profile keys that serve them back; the one logo arrives under both of its keys.
const std::map<QString, std::string> kPictureKeys = {{QStringLiteral("profile_picture"), "profile_picture"},
                                                     {QStringLiteral("signature_stamp"), "doctor_stamp"},
                                                     {QStringLiteral("clinic_logo"), "clinic_logo"},
                                                     {QStringLiteral("partner_logo"), "partner_logo"}};

// Only plain characters go into the address, so it needs no encoding.
QString safeFileName(const QString& name) {
    QString safe;
    // fileName() drops the folders first, then each character outside the plain set becomes an
    // underscore: "dir/my photo.png" gives "my_photo.png".
    for (const QChar c : QFileInfo(name).fileName()) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
                           c == QLatin1Char('-') || c == QLatin1Char('_');
        safe.append(plain ? c : QLatin1Char('_'));
    }
    // An empty name becomes "picture" and a leading dot gets that word in front, so ".png" gives
    // "picture.png". The name is thus a real path segment; an empty one would be dropped when the
    // route is matched, and the segment count would no longer fit.
    return safe.isEmpty() || safe.startsWith(QLatin1Char('.')) ? QStringLiteral("picture") + safe : safe;
}

// Keeps one file part under its profile key, replacing the picture that was there. A part whose
// name is not in the map is ignored without an error.
void keepPicture(DevAccount& account, const QString& part, const DevRequest::FormFile& file) {
    const auto key = kPictureKeys.find(part);
    if (key == kPictureKeys.end()) return;
    const QString name = safeFileName(file.fileName);
    DevPicture picture;
    // The counter rises with each kept picture, so a new upload gets a new address even under an
    // old file name: for account 3, going from 1 to 2 turns media/profiles/3/1/logo.png into
    // media/profiles/3/2/logo.png.
    picture.path = QStringLiteral("media/profiles/%1/%2/%3").arg(account.id).arg(++account.uploads).arg(name);
    picture.contentType = QMimeDatabase().mimeTypeForFileNameAndData(name, file.data).name().toUtf8();
    picture.data = file.data;
    account.pictures[key->second] = std::move(picture);
}

DevReply profile(DevBackend& backend, const DevRequest& request) {
    const DevAccount* account = backend.requireAccount(request);
    if (!account) return DevBackend::unauthorized();
    return DevReply::json(200, DevBackend::envelope(account->profile()));
}

// Changes only what the form carries. The checks on the password and the fee come before the first
// assignment, so a refused form leaves the account as it was.
DevReply updateProfile(DevBackend& backend, const DevRequest& request) {
    DevAccount* account = backend.requireAccount(request);
    if (!account) return DevBackend::unauthorized();
    const auto fields = request.formFields();
    // Tells a field that is missing from one sent empty: an empty bio overwrites the old text, a
    // missing one keeps it.
    const auto field = [&fields](const char* name) -> std::optional<QString> {
        const auto it = fields.find(QString::fromLatin1(name));
        if (it == fields.end()) return std::nullopt;
        return it->second;
    };
    const auto newPassword = field("new_password");
    if (newPassword) {
        // A missing old_password is checked as an empty text, which isPasswordValid does not
        // accept for any account.
        if (!backend.isPasswordValid(*account, field("old_password").value_or(QString())))
            return DevBackend::failure(400, QStringLiteral("The old password is incorrect."));
        if (newPassword->size() < 6)
            return DevBackend::failure(400, QStringLiteral("The new password must have at least 6 characters."));
    }
    std::optional<double> fee;
    if (const auto value = field("consultation_fee")) {
        bool ok = false;
        // Spaces around the number are accepted, so " 5000 " reads as 5000; an empty field is no
        // number and gets 400.
        fee = value->trimmed().toDouble(&ok);
        if (!ok) return DevBackend::failure(400, QStringLiteral("consultation_fee: A valid number is required."));
    }
    // Nothing changes until the whole form has been read.
    if (newPassword) account->password = *newPassword;
    if (const auto value = field("first_name")) account->firstName = *value;
    if (const auto value = field("last_name")) account->lastName = *value;
    if (const auto value = field("email")) account->email = *value;
    // The username stays as it is, so an account registered under its phone can still sign in with
    // the first number.
    if (const auto value = field("phone_number")) account->phone = *value;
    if (const auto value = field("city")) account->city = *value;
    if (const auto value = field("bio")) account->doctorBio = *value;
    if (fee) account->doctorFee = *fee;
    if (const auto value = field("clinic_name")) account->clinicName = *value;
    if (const auto value = field("clinic_address")) account->clinicAddress = *value;
    if (const auto value = field("primary_color")) account->clinicPrimaryColor = *value;
    if (const auto value = field("partner_name")) account->partnerName = *value;
    // formFields skips parts that have a file name and formFiles takes only those, so no part is
    // used both as text and as a picture.
    for (const auto& [name, file] : request.formFiles()) keepPicture(*account, name, file);
    return DevReply::json(200, DevBackend::envelope(account->profile(), QStringLiteral("Profile updated successfully.")));
}

DevReply picture(DevBackend& backend, const DevRequest& request) {
    bool ok = false;
    // A text that is no number converts to 0, so ok is tested next to the account and a failed
    // conversion cannot pass for an id.
    const DevAccount* account = backend.findAccount(request.param(QStringLiteral("account")).toLongLong(&ok));
    if (!ok || !account) return DevBackend::failure(404, QStringLiteral("Not found."));
    for (const auto& [key, kept] : account->pictures) {
        // The whole path is compared, not the upload and name parameters by themselves. Once a
        // picture is replaced, its old address gets 404, because the upload number in it is no
        // longer kept.
        if (kept.path != request.path) continue;
        DevReply reply;
        reply.contentType = kept.contentType;
        reply.body = kept.data;
        return reply;
    }
    return DevBackend::failure(404, QStringLiteral("Not found."));
}

}  // namespace

// The handlers hold the backend by reference, so it must stay alive and in place for as long as
// its routes are called.
void registerAuthRoutes(DevBackend& backend) {
    backend.route("POST", QStringLiteral("token/"), [&backend](const DevRequest& r) { return login(backend, r); });
    backend.route("POST", QStringLiteral("token/refresh/"), [&backend](const DevRequest& r) { return refresh(backend, r); });
    backend.route("POST", QStringLiteral("auth/register/"),
                  [&backend](const DevRequest& r) { return registerAccount(backend, r); });
    backend.route("GET", QStringLiteral("profile/"), [&backend](const DevRequest& r) { return profile(backend, r); });
    backend.route("PATCH", QStringLiteral("profile/"),
                  [&backend](const DevRequest& r) { return updateProfile(backend, r); });
    // The pattern has to keep the shape of the path that keepPicture builds; the picture handler
    // reads the account parameter from it.
    backend.route("GET", QStringLiteral("media/profiles/:account/:upload/:name"),
                  [&backend](const DevRequest& r) { return picture(backend, r); });
}
