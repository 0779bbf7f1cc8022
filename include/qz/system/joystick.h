/// \file
/// Game controllers.
#pragma once

#include <qz/core/geometry.h>
#include <qz/core/object.h>
#include <qz/core/string.h>

class qzWindow;

/// Every query asks Windows afresh, and gives 0, false or an empty text without a device.
class QZ_API qzJoystick : public qzObject {
    QZ_CLASS(qzJoystick)

public:
    /// `joystick` counts from 0 among the devices that are present.
    explicit qzJoystick(int joystick = 0);

    static int GetNumberJoysticks();
    bool IsOk() const;

    // State
    qzPoint GetPosition() const;
    int GetZPosition() const;
    /// One bit for each button that is down.
    int GetButtonState() const;

    // These are not read from the device.
    int GetPOVPosition() const { return -1; }
    int GetPOVCTSPosition() const { return -1; }
    int GetRudderPosition() const { return 0; }
    int GetUPosition() const { return 0; }
    int GetVPosition() const { return 0; }

    // Capabilities
    qzString GetProductName() const;
    int GetManufacturerId() const;
    int GetProductId() const;
    int GetXMin() const;
    int GetXMax() const;
    int GetYMin() const;
    int GetYMax() const;
    int GetZMin() const;
    int GetZMax() const;
    int GetRudderMin() const;
    int GetRudderMax() const;
    int GetUMin() const;
    int GetUMax() const;
    int GetVMin() const;
    int GetVMax() const;
    int GetNumberButtons() const;
    int GetMaxButtons() const;
    int GetNumberAxes() const;
    int GetMaxAxes() const;
    int GetPollingMin() const;
    int GetPollingMax() const;
    bool HasZ() const;
    bool HasRudder() const;
    bool HasU() const;
    bool HasV() const;
    bool HasPOV() const;
    bool HasPOV4Dir() const;
    bool HasPOVCTS() const;

    /// How far the stick must move before that is reported.
    int GetMovementThreshold() const;
    void SetMovementThreshold(int threshold);

    /// Has `window` receive this device's joystick events: every `pollingFreq` milliseconds, or
    /// with 0 on each change.
    bool SetCapture(qzWindow* window, int pollingFreq = 0);
    bool ReleaseCapture();

private:
    int m_deviceId = 0;
};
