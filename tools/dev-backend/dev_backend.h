#pragma once

// The development backend: the fake REST service run as a program, with a seeded data set, so that the
// application can be started and used on one machine.
//
// Each area registers its endpoints from its own file <area>_routes.h/.cpp, through one function that
// route_registry.cpp calls (it already holds a guarded line for shell, marketing, supervision, distribution and
// partners, active as soon as the header exists):
//
//   // marketing_routes.h
//   void registerMarketingRoutes(DevBackend& backend);
//
//   // marketing_routes.cpp
//   void registerMarketingRoutes(DevBackend& backend) {
//       backend.route("GET", "marketing/leads/", [&backend](const DevRequest& request) {
//           const DevAccount* account = backend.requireAccount(request);   // 401 reply when signed out
//           if (!account) return backend.unauthorized();
//           return DevReply::json(200, DevBackend::envelope(leadsFor(*account)));
//       });
//   }
//
// Paths are relative to "/api/"; a ":name" segment is a parameter (request.param("name")). The backend checks
// the request signature of every non-GET request but the token refresh before any handler runs, so handlers never
// see an unsigned write.

#include "tools/dev-backend/dev_backend_settings.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrlQuery>

#include <deque>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// A picture uploaded through the profile form, served back below "/api/" at its path.
struct DevPicture {
    QString path;
    QByteArray contentType;
    QByteArray data;
};

// One account of the data set. Its profile is what "profile/" and a sign-in reply's "user_profile" give.
struct DevAccount {
    qint64 id = 0;
    QString username;
    QString email;
    QString phoneCode = QStringLiteral("+967");
    QString phone;
    QString role;
    QString firstName;
    QString lastName;
    QString password;
    std::optional<QString> city;
    std::optional<QString> partnerOrganizationId;
    std::optional<QString> partnerName;
    std::optional<QString> clinicId;
    std::optional<QString> clinicName;
    std::optional<QString> doctorSpecialty;
    std::optional<double> doctorFee;
    std::optional<QString> doctorBio;
    std::optional<QString> clinicAddress;
    std::optional<QString> clinicPrimaryColor;
    // By the profile key that carries the picture's address: "profile_picture", "doctor_stamp", "clinic_logo",
    // "partner_logo".
    std::map<std::string, DevPicture> pictures;
    // Every upload gets a new address, so an image cache never shows the picture it replaced.
    int uploads = 0;

    QString fullName() const { return (firstName + QLatin1Char(' ') + lastName).trimmed(); }
    nlohmann::ordered_json profile() const;
};

// A request as the handlers see it.
struct DevRequest {
    QByteArray method;
    // Below "/api/", e.g. "marketing/leads/42/".
    QString path;
    QUrlQuery query;
    std::map<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
    std::map<QString, QString> params;

    QByteArray header(const QByteArray& name) const;
    QString param(const QString& name) const;
    // The body as JSON; null when it is empty or no JSON.
    nlohmann::ordered_json json() const;
    // The text fields of a multipart/form-data body, by name.
    std::map<QString, QString> formFields() const;
    struct FormFile {
        QString fileName;
        QByteArray data;
    };
    // Its file parts, by name.
    std::map<QString, FormFile> formFiles() const;
};

struct DevReply {
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;

    static DevReply json(int status, const nlohmann::ordered_json& body);
    static DevReply text(int status, QByteArray body);
};

class DevBackend {
public:
    using Handler = std::function<DevReply(const DevRequest&)>;

    explicit DevBackend(DevBackendSettings settings);
    ~DevBackend();

    const DevBackendSettings& settings() const { return m_settings; }

    // Adds an endpoint. Routes are tried in the order they were added; the first whose method and path match
    // answers.
    void route(QByteArray method, QString path, Handler handler);
    // Whether a route answers this method and path.
    bool hasRoute(const QByteArray& method, const QString& path) const;
    // Answers one request: the signature check, then the first matching route, else 404.
    DevReply handle(DevRequest request) const;
    // Answers by the routes alone, without the signature check: for requests carried inside one already checked,
    // such as the actions of an offline batch.
    DevReply dispatch(DevRequest request) const;

    // The seeded accounts and those registered since.
    const std::deque<DevAccount>& accounts() const { return m_accounts; }
    DevAccount& addAccount(DevAccount account);
    // By user name, e-mail or phone number (with or without its country code).
    DevAccount* findAccount(const QString& identifier);
    DevAccount* findAccount(qint64 id);
    bool isPasswordValid(const DevAccount& account, const QString& password) const;

    struct TokenPair {
        QString access;
        QString refresh;
    };
    TokenPair issueTokens(const DevAccount& account);
    // New tokens for a refresh token that is still valid; the old refresh token stays usable until it is replaced.
    std::optional<TokenPair> refreshTokens(const QString& refreshToken);
    // The account of a valid, unexpired "Bearer" access token; nullptr otherwise.
    DevAccount* requireAccount(const DevRequest& request);

    // Whether a non-GET request carries a fresh, valid "X-Timestamp" and "X-Request-Signature".
    bool isSignatureValid(const DevRequest& request) const;

    static nlohmann::ordered_json envelope(nlohmann::ordered_json data, const QString& message = QStringLiteral("OK"));
    static DevReply failure(int status, const QString& message);
    static DevReply unauthorized();

private:
    struct Route {
        QByteArray method;
        QStringList segments;
        Handler handler;
    };
    struct Token {
        qint64 accountId = 0;
        QDateTime expires;
    };

    static std::optional<std::map<QString, QString>> match(const Route& route, const QString& path);
    QString newToken() const;

    DevBackendSettings m_settings;
    std::vector<Route> m_routes;
    std::deque<DevAccount> m_accounts;
    std::map<QString, Token> m_accessTokens;
    std::map<QString, qint64> m_refreshTokens;
    qint64 m_nextId = 1;
};

// Fills a backend with one account for each role that may sign in; every account has the settings' password.
void seedAccounts(DevBackend& backend);
