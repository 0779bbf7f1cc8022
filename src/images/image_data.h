#pragma once

#include "images/pixels.h"

#include <memory>
#include <vector>

/// The record that the copies of an image share.
class qzImageRefData : public qzObjectRefData {
public:
    struct Option {
        qzString name;
        qzString value;
    };

    qzImageRefData(int width, int height, unsigned char* data, bool isStatic);
    ~qzImageRefData() override;

    Option* FindOption(const qzString& name);

    const int m_width;
    const int m_height;
    unsigned char* const m_data;
    const bool m_isStatic; // the buffer belongs to the caller
    bool m_hasMask = false;
    qz::Rgb m_maskColour = qz::kBlack;
    std::shared_ptr<qzPalette> m_palette; // can be destroyed without knowing the class
    std::vector<Option> m_options;
    std::shared_ptr<const qz::Translucency> m_translucency; // as a file with alpha gave it
};
