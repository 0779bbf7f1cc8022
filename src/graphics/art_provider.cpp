#include <qz/graphics/art_provider.h>

#include <qz/core/hash.h>
#include <qz/core/module.h>
#include <qz/images/image.h>

#include "core/list_walk.h"

#include <utility>

class qzArtProvidersList : public qzTypedList<qzArtProvider> {
public:
    qzArtProvidersList() { DeleteContents(true); }
    ~qzArtProvidersList() override { Clear(); }
};

class qzArtProviderCache {
public:
    static qzString ConstructHashID(const qzString& id, const qzString& client,
                                    const qzSize& size) {
        return qzString::Format("%s-%s-%i-%i", id.c_str(), client.c_str(), size.width, size.height);
    }

    bool GetBitmap(const qzString& key, qzBitmap* bitmap) const {
        const auto entry = m_bitmaps.find(key);
        if (entry == m_bitmaps.end())
            return false;
        *bitmap = entry->second;
        return true;
    }

    void PutBitmap(const qzString& key, const qzBitmap& bitmap) { m_bitmaps[key] = bitmap; }
    void Clear() { m_bitmaps.clear(); }

private:
    using qzArtProviderBitmapsHash = qzHashMap<qzString, qzBitmap>;

    qzArtProviderBitmapsHash m_bitmaps;
};

QZ_ABSTRACT_CLASS(qzArtProvider, qzObject)

qzArtProvidersList* qzArtProvider::sm_providers = nullptr;
qzArtProviderCache* qzArtProvider::sm_cache = nullptr;

void qzArtProvider::PushProvider(qzArtProvider* provider) {
    if (!sm_providers) {
        sm_providers = new qzArtProvidersList;
        sm_cache = new qzArtProviderCache;
    }
    sm_providers->Insert(provider);
    sm_cache->Clear();
}

bool qzArtProvider::PopProvider() {
    return sm_providers && !sm_providers->IsEmpty() && RemoveProvider(*sm_providers->begin());
}

bool qzArtProvider::RemoveProvider(qzArtProvider* provider) {
    if (!sm_providers || !sm_providers->DeleteObject(provider))
        return false;
    sm_cache->Clear();
    return true;
}

void qzArtProvider::CleanUpProviders() {
    delete std::exchange(sm_providers, nullptr);
    delete std::exchange(sm_cache, nullptr);
}

qzBitmap qzArtProvider::GetBitmap(const qzString& id, const qzString& client, const qzSize& size) {
    qzBitmap bitmap;
    const qzString key = qzArtProviderCache::ConstructHashID(id, client, size);
    if (!sm_providers || sm_cache->GetBitmap(key, &bitmap))
        return bitmap;

    // A provider may push or remove providers, or clean them all up, as it makes its picture.
    qz::ForEachRemaining(*sm_providers, [&](qzArtProvider* provider) {
        bitmap = provider->CreateBitmap(id, client, size);
        return !bitmap.Ok() && sm_providers;
    });
    // A part of the size given as -1 is the picture's own.
    const qzSize wanted(size.width == -1 ? bitmap.GetWidth() : size.width,
                        size.height == -1 ? bitmap.GetHeight() : size.height);
    if (bitmap.Ok() && wanted != bitmap.GetSize())
        bitmap = qzBitmap(bitmap.ConvertToImage().Scale(wanted.width, wanted.height));
    if (sm_cache)
        sm_cache->PutBitmap(key, bitmap);
    return bitmap;
}

qzIcon qzArtProvider::GetIcon(const qzString& id, const qzString& client, const qzSize& size) {
    return qzIcon(GetBitmap(id, client, size));
}

class qzArtProviderModule : public qzModule {
    QZ_CLASS(qzArtProviderModule)

public:
    bool OnInit() override {
        qzArtProvider::InitStdProvider();
        return true;
    }
    void OnExit() override { qzArtProvider::CleanUpProviders(); }
};

QZ_DYNAMIC_CLASS(qzArtProviderModule, qzModule)
