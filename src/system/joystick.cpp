#include <qz/system/joystick.h>

#include <qz/win32.h>

#include <vector>

QZ_DYNAMIC_CLASS(qzJoystick, qzObject)

namespace {

bool IsPresent(UINT device) {
    JOYINFO state;
    return ::joyGetPos(device, &state) == JOYERR_NOERROR;
}

std::vector<UINT> PresentDevices() {
    std::vector<UINT> devices;
    for (UINT device = 0, count = ::joyGetNumDevs(); device < count; ++device) {
        if (IsPresent(device))
            devices.push_back(device);
    }
    return devices;
}

JOYINFO StateOf(UINT device) {
    JOYINFO state;
    return ::joyGetPos(device, &state) == JOYERR_NOERROR ? state : JOYINFO{};
}

JOYCAPSA CapabilitiesOf(UINT device) {
    JOYCAPSA caps;
    return ::joyGetDevCapsA(device, &caps, sizeof caps) == JOYERR_NOERROR ? caps : JOYCAPSA{};
}

} // namespace

qzJoystick::qzJoystick(int joystick) {
    const std::vector<UINT> devices = PresentDevices();
    if (joystick >= 0 && size_t(joystick) < devices.size())
        m_deviceId = devices[joystick];
}

int qzJoystick::GetNumberJoysticks() {
    return static_cast<int>(PresentDevices().size());
}

bool qzJoystick::IsOk() const {
    return IsPresent(m_deviceId);
}

qzPoint qzJoystick::GetPosition() const {
    const JOYINFO state = StateOf(m_deviceId);
    return qzPoint(state.wXpos, state.wYpos);
}

int qzJoystick::GetZPosition() const {
    return StateOf(m_deviceId).wZpos;
}

int qzJoystick::GetButtonState() const {
    return StateOf(m_deviceId).wButtons;
}

qzString qzJoystick::GetProductName() const {
    return CapabilitiesOf(m_deviceId).szPname;
}

int qzJoystick::GetManufacturerId() const {
    return CapabilitiesOf(m_deviceId).wMid;
}

int qzJoystick::GetProductId() const {
    return CapabilitiesOf(m_deviceId).wPid;
}

int qzJoystick::GetXMin() const {
    return CapabilitiesOf(m_deviceId).wXmin;
}

int qzJoystick::GetXMax() const {
    return CapabilitiesOf(m_deviceId).wXmax;
}

int qzJoystick::GetYMin() const {
    return CapabilitiesOf(m_deviceId).wYmin;
}

int qzJoystick::GetYMax() const {
    return CapabilitiesOf(m_deviceId).wYmax;
}

int qzJoystick::GetZMin() const {
    return CapabilitiesOf(m_deviceId).wZmin;
}

int qzJoystick::GetZMax() const {
    return CapabilitiesOf(m_deviceId).wZmax;
}

int qzJoystick::GetRudderMin() const {
    return CapabilitiesOf(m_deviceId).wRmin;
}

int qzJoystick::GetRudderMax() const {
    return CapabilitiesOf(m_deviceId).wRmax;
}

int qzJoystick::GetUMin() const {
    return CapabilitiesOf(m_deviceId).wUmin;
}

int qzJoystick::GetUMax() const {
    return CapabilitiesOf(m_deviceId).wUmax;
}

int qzJoystick::GetVMin() const {
    return CapabilitiesOf(m_deviceId).wVmin;
}

int qzJoystick::GetVMax() const {
    return CapabilitiesOf(m_deviceId).wVmax;
}

int qzJoystick::GetNumberButtons() const {
    return CapabilitiesOf(m_deviceId).wNumButtons;
}

int qzJoystick::GetMaxButtons() const {
    return CapabilitiesOf(m_deviceId).wMaxButtons;
}

int qzJoystick::GetNumberAxes() const {
    return CapabilitiesOf(m_deviceId).wNumAxes;
}

int qzJoystick::GetMaxAxes() const {
    return CapabilitiesOf(m_deviceId).wMaxAxes;
}

int qzJoystick::GetPollingMin() const {
    return CapabilitiesOf(m_deviceId).wPeriodMin;
}

int qzJoystick::GetPollingMax() const {
    return CapabilitiesOf(m_deviceId).wPeriodMax;
}

bool qzJoystick::HasZ() const {
    return CapabilitiesOf(m_deviceId).wCaps & JOYCAPS_HASZ;
}

bool qzJoystick::HasRudder() const {
    return CapabilitiesOf(m_deviceId).wCaps & JOYCAPS_HASR;
}

bool qzJoystick::HasU() const {
    return CapabilitiesOf(m_deviceId).wCaps & JOYCAPS_HASU;
}

bool qzJoystick::HasV() const {
    return CapabilitiesOf(m_deviceId).wCaps & JOYCAPS_HASV;
}

bool qzJoystick::HasPOV() const {
    return CapabilitiesOf(m_deviceId).wCaps & JOYCAPS_HASPOV;
}

bool qzJoystick::HasPOV4Dir() const {
    return CapabilitiesOf(m_deviceId).wCaps & JOYCAPS_POV4DIR;
}

bool qzJoystick::HasPOVCTS() const {
    return CapabilitiesOf(m_deviceId).wCaps & JOYCAPS_POVCTS;
}

int qzJoystick::GetMovementThreshold() const {
    UINT threshold;
    return ::joyGetThreshold(m_deviceId, &threshold) == JOYERR_NOERROR ? threshold : 0;
}

void qzJoystick::SetMovementThreshold(int threshold) {
    ::joySetThreshold(m_deviceId, threshold);
}

bool qzJoystick::ReleaseCapture() {
    return ::joyReleaseCapture(m_deviceId) == JOYERR_NOERROR;
}
