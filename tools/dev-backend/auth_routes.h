#pragma once

class DevBackend;

// "token/", "token/refresh/", "auth/register/" and "profile/" (GET and the multipart PATCH).
void registerAuthRoutes(DevBackend& backend);
