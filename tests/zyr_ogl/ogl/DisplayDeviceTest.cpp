/*
 * Checks how display devices are counted, enumerated, compared and matched to windows. Apart from
 * the comparison of hand-written keys, the tests first replace the simulated device table through
 * the platform seam, then ask the static functions of Context and compare names, indices or
 * positions with that table. The table is shared state and stays in force until it is replaced
 * again, so a test that changes it halfway gets new answers from the same calls.
 */
#include "zyr_ogl/InternalWindow.h"
#include "zyr_ogl/ogl/Context_WIN_OS.h"

#include "ContextTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using ZYR::OGL::Context;
using zyr_test::failureText;
namespace seams = ZYR::platform::testing;

using DisplayDeviceTest = zyr_test::PlatformTest;

constexpr DWORD kAttached = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP;
constexpr DWORD kPrimary = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE;
// Carries the attached bit as well, so only the mirroring bit tells it from a real output.
constexpr DWORD kMirror = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_MIRRORING_DRIVER;
// Without the attached bit an entry is neither counted nor given an index.
constexpr DWORD kDetached = 0;

// Exposes the protected display origin.
struct Display : Context {
    using Context::displayOrigin;
};

// One device table with the answers expected for it. The reached list can be longer than count,
// because a mirroring driver is enumerated without being counted.
struct Layout {
    char const* title;
    std::vector<DWORD> flags;  // one device per entry, on one adapter
    std::uint64_t count;
    // Position among the enumerated devices, not the row in the table: a primary in row 1 behind a
    // detached row 0 has index 0. It is also 0 when no device is primary.
    std::uint64_t primaryIndex;
    std::vector<unsigned> reached;  // table index that displayDevice(i) reaches, for i = 0, 1, ...
};

// Puts each flag word on a further output of adapter 0, 1920 to the right of the one before, so
// entry 2 starts at x = 3840. Tests rely on the names following the rows: row 1 is DISPLAY2.
std::vector<seams::DisplayDevice> devicesOf(std::vector<DWORD> const& flags)
{
    std::vector<seams::DisplayDevice> devices;
    for (unsigned i = 0; i < flags.size(); ++i)
        devices.push_back(seams::makeDisplayDevice(0, i, LONG(1920 * i), 0, flags[i]));
    return devices;
}

TEST_F(DisplayDeviceTest, CountPrimaryIndexAndEnumeration)
{
    Layout const layouts[] = {
        {"none", {}, 0, 0, {}},
        {"one primary", {kPrimary}, 1, 0, {0}},
        {"primary listed third", {kAttached, kAttached, kPrimary}, 3, 2, {0, 1, 2}},
        {"detached entries are skipped", {kDetached, kPrimary, kDetached, kAttached}, 2, 0, {1, 3}},
        // The count leaves the mirroring driver out while the enumeration
        // reaches it: index count - 1 is the mirror, not the last real output.
        {"mirroring driver before the last output", {kPrimary, kMirror, kAttached}, 2, 0, {0, 1, 2}},
        {"mirroring driver before the primary", {kMirror, kPrimary}, 1, 1, {0, 1}},
        {"no primary", {kAttached, kAttached}, 2, 0, {0, 1}},
    };
    for (Layout const& layout : layouts) {
        SCOPED_TRACE(layout.title);
        std::vector<seams::DisplayDevice> const devices = devicesOf(layout.flags);
        seams::setDisplayDevices(devices);
        EXPECT_EQ(layout.count, Context::numDisplayDevice());
        EXPECT_EQ(layout.primaryIndex, Context::primaryDisplayIndex());
        // Runs over reached rather than count, so that an index past the count is tried too. For
        // the rows detached, primary, detached, attached, index 0 must give row 1 and index 1 must
        // give row 3.
        for (std::uint64_t i = 0; i < layout.reached.size(); ++i) {
            DISPLAY_DEVICEA record;
            // A nonzero pattern in every byte shows that displayDevice() sets the size field
            // itself and does not depend on a cleared record.
            std::memset(&record, 0xAB, sizeof record);
            Context::displayDevice(i, record);
            EXPECT_EQ(sizeof(DISPLAY_DEVICEA), record.cb);
            EXPECT_EQ(devices[layout.reached[i]].name, record.DeviceName) << "index " << i;
        }
    }
}

TEST_F(DisplayDeviceTest, BeyondTheAttachedDevicesTheLastRecordIsKept)
{
    seams::setDisplayDevices(devicesOf({kPrimary, kAttached, kDetached}));
    DISPLAY_DEVICEA record;
    // Two devices are attached, so index 5 is never reached. The walk ends with the last record it
    // read, which is the third row although that one is detached.
    Context::displayDevice(5, record);
    EXPECT_STREQ("\\\\.\\DISPLAY3", record.DeviceName);
}

TEST_F(DisplayDeviceTest, PrimaryDeviceIsOneRecordRewrittenByEachCall)
{
    seams::setDisplayDevices(devicesOf({kAttached, kPrimary}));
    // Holds a reference, not a copy, so a later call changes what it shows, here from DISPLAY2 to
    // DISPLAY1. Code that needs the earlier answer has to copy it first.
    DISPLAY_DEVICEA const& primary = Context::primaryDisplayDevice();
    EXPECT_STREQ("\\\\.\\DISPLAY2", primary.DeviceName);

    seams::setDisplayDevices(devicesOf({kPrimary, kAttached}));
    EXPECT_EQ(&primary, &Context::primaryDisplayDevice());
    EXPECT_STREQ("\\\\.\\DISPLAY1", primary.DeviceName);
}

TEST_F(DisplayDeviceTest, ShareDeviceComparesKeysWithoutTheOutputNumber)
{
    struct Case {
        char const* a;
        char const* b;
        bool same;
    };
    // The answers fit a test for equal length followed by a comparison that leaves out the last
    // four characters. So 0000 and 0001 match, 00000 is one character too long, and abcd matches
    // wxyz because nothing remains to compare. Keys shorter than four characters still count in
    // full: abc and abd differ.
    Case const cases[] = {
        {"\\Registry\\Machine\\Video\\{A}\\0000", "\\Registry\\Machine\\Video\\{A}\\0001", true},
        {"\\Registry\\Machine\\Video\\{A}\\0000", "\\Registry\\Machine\\Video\\{B}\\0000", false},
        {"\\Registry\\Machine\\Video\\{A}\\0000", "\\Registry\\Machine\\Video\\{A}\\00000", false},
        {"abc", "abc", true},
        {"abc", "abd", false},
        {"abcd", "wxyz", true},
        {"", "", true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        // Cleared records leave DeviceKey as the only field that can differ between the two.
        DISPLAY_DEVICEA a = {};
        DISPLAY_DEVICEA b = {};
        std::strcpy(a.DeviceKey, c.a);
        std::strcpy(b.DeviceKey, c.b);
        EXPECT_EQ(c.same, Context::shareDevice(a, b));
        // Asked in both orders, as the answer must not depend on which device comes first.
        EXPECT_EQ(c.same, Context::shareDevice(b, a));
    }
}

TEST_F(DisplayDeviceTest, ShareDeviceOfTwoOutputsOfOneAdapter)
{
    // Two outputs of adapter 0 and one of adapter 1. Here the keys arrive through the enumeration,
    // which ties the comparison to records as displayDevice() fills them.
    seams::DisplayDevice const first = seams::makeDisplayDevice(0, 0, 0, 0, kPrimary);
    seams::DisplayDevice const second = seams::makeDisplayDevice(0, 1, 1920, 0);
    seams::DisplayDevice const other = seams::makeDisplayDevice(1, 0, 3840, 0);
    seams::setDisplayDevices({first, second, other});
    DISPLAY_DEVICEA a, b, c;
    Context::displayDevice(0, a);
    Context::displayDevice(1, b);
    Context::displayDevice(2, c);
    EXPECT_TRUE(Context::shareDevice(a, b));
    EXPECT_FALSE(Context::shareDevice(a, c));
}

TEST_F(DisplayDeviceTest, DeviceOfAWindowIsTheOneItLiesOn)
{
    seams::setDisplayDevices({seams::makeDisplayDevice(0, 0, 0, 0, kPrimary),
                              seams::makeDisplayDevice(0, 1, -1920, 0)});
    // Lies at the negative origin of the second display, so the match has to work with signed
    // desktop coordinates.
    ZYR::OGL::InternalWindow const left(-1920, 0);
    ZYR::OGL::InternalWindow const main(100, 100);
    EXPECT_STREQ("\\\\.\\DISPLAY2", Context::displayDeviceFromWindow(left.windowHandle()).DeviceName);
    EXPECT_STREQ("\\\\.\\DISPLAY1", Context::displayDeviceFromWindow(main.windowHandle()).DeviceName);

    // Without monitor information no name matches: the last device enumerated.
    seams::failNextCalls("GetMonitorInfoA", 1, ERROR_INVALID_MONITOR_HANDLE);
    // The window has not moved; the answer turns from DISPLAY1 to DISPLAY2 only because the walk
    // ends there without a match.
    DISPLAY_DEVICEA const fallback = Context::displayDeviceFromWindow(main.windowHandle());
    EXPECT_STREQ("\\\\.\\DISPLAY2", fallback.DeviceName);

    // With no device at all, only the size field is set.
    seams::setDisplayDevices({});
    // The walk finds nothing to write into the record, so an empty name is the sign that no device
    // exists.
    DISPLAY_DEVICEA const none = Context::displayDeviceFromWindow(main.windowHandle());
    EXPECT_EQ(sizeof(DISPLAY_DEVICEA), none.cb);
    EXPECT_STREQ("", none.DeviceName);
}

TEST_F(DisplayDeviceTest, DisplayOriginIsTheDesktopPosition)
{
    seams::setDisplayDevices({seams::makeDisplayDevice(0, 0, 0, 0, kPrimary),
                              seams::makeDisplayDevice(0, 1, -1920, -200)});
    // Both coordinates are negative for an output above and to the left of the primary, whose
    // corner is at 0, 0.
    POINTL const origin = Display::displayOrigin("\\\\.\\DISPLAY2");
    EXPECT_EQ(-1920, origin.x);
    EXPECT_EQ(-200, origin.y);

    // DISPLAY9 is not in the table, so its settings cannot be read. That raises an exception
    // instead of passing for an origin of 0, 0.
    EXPECT_EQ("error != 0", failureText([] { Display::displayOrigin("\\\\.\\DISPLAY9"); }));
    // A copy of the table: the edit below takes effect only when setDisplayDevices() puts it back.
    std::vector<seams::DisplayDevice> devices = seams::displayDevices();
    devices[0].settingsAvailable = false;
    seams::setDisplayDevices(devices);
    // A listed device without settings fails with the same text as an unknown name.
    EXPECT_EQ("error != 0", failureText([] { Display::displayOrigin("\\\\.\\DISPLAY1"); }));
}

} // namespace
