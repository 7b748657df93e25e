#pragma once

// The leads fixture with the field devices faked: a location service whose answers a case sets, and an image
// picker that hands over a prepared picture.

#include "core/platform/geolocation.h"
#include "core/platform/image_picker.h"
#include "tests/features/marketing/leads/leads_fixture.h"

#include <QCoro/QCoroTimer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>

class ScriptedGeolocation : public Geolocation {
  public:
    bool serviceOn = true;
    LocationPermission permission = LocationPermission::whileInUse;
    LocationPermission afterRequest = LocationPermission::whileInUse;
    // The fix answered; none makes the read time out at once.
    std::optional<GeoPosition> fix = GeoPosition{15.3522, 44.2095, 5.0, {}};
    int requests = 0;
    int reads = 0;
    std::optional<std::chrono::milliseconds> lastLimit;
    // While set, a read waits for answer(): a case can act while the device is still looking.
    bool held = false;
    QTimer gate;

    // Lets every held read go on (at the next turn of the event loop).
    void answer() {
        held = false;
        if (gate.isActive()) gate.start(0);
    }

    QCoro::Task<bool> isLocationServiceEnabled() override { co_return serviceOn; }
    QCoro::Task<LocationPermission> checkPermission() override { co_return permission; }
    QCoro::Task<LocationPermission> requestPermission() override {
        ++requests;
        permission = afterRequest;
        co_return afterRequest;
    }
    QCoro::Task<GeoPosition> currentPosition(std::optional<std::chrono::milliseconds> limit) override {
        ++reads;
        lastLimit = limit;
        if (held) {
            gate.setSingleShot(true);
            gate.start(std::chrono::hours(1));
            co_await gate;
        }
        if (!fix) throw TimeoutError("Time limit of 15000 ms passed without a position.");
        co_return *fix;
    }
};

class ScriptedImagePicker : public ImagePicker {
  public:
    // What the next pick answers: a path, none (cancelled), or a failure when `failure` is set.
    std::optional<QString> next;
    std::optional<QString> failure;
    int picks = 0;
    std::optional<ImagePickOptions> lastOptions;

    QCoro::Task<std::optional<QString>> pickImage(ImageSource, ImagePickOptions options) override {
        ++picks;
        lastOptions = options;
        if (failure) throw ImagePickerError(failure->toStdString());
        co_return next;
    }
};

class FieldOpsTest : public LeadsTest {
  protected:
    void SetUp() override {
        LeadsTest::SetUp();
        Geolocation::install(geolocation);
        ImagePicker::install(picker);
        ASSERT_TRUE(pictures.isValid());
        // Reloads after a queued check-in find an empty workspace.
        service->route("GET", "marketing/dashboard/", FakeResponse::json(200, {{"status", "success"}, {"data", Json::object()}}));
        servePage({});
    }
    void TearDown() override {
        Geolocation::install(nullptr);
        ImagePicker::install(nullptr);
        LeadsTest::TearDown();
    }

    // A photo of the given size written as a JPEG into the case's folder.
    QString photoFile(const QString& name, QSize size = QSize(800, 600)) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(0x44, 0x88, 0xCC));
        const QString path = QDir(pictures.path()).filePath(name);
        image.save(path, "JPEG", 90);
        return path;
    }

    std::shared_ptr<ScriptedGeolocation> geolocation = std::make_shared<ScriptedGeolocation>();
    std::shared_ptr<ScriptedImagePicker> picker = std::make_shared<ScriptedImagePicker>();
    QTemporaryDir pictures;
};
