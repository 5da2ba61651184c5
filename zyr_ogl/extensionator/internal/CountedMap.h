#pragma once

#include <atomic>
#include <cstdint>

namespace ZYR::OGL::internal {

// A concurrent hash map that counts its changes, so that a reader can tell
// cheaply whether what it found earlier still stands. The map is reachable
// only through these members, and each one that may change it bumps the count
// once the change is made and every lock of it released (release order).
//
// A reader that loads the count (acquire) and then finds a key sees every
// change counted up to the value it loaded. When it later loads the same
// value again, no change has been made since, so a find of the same key would
// answer the same.
template <class Map>
class CountedMap {
public:
    using key_type = typename Map::key_type;
    using mapped_type = typename Map::mapped_type;
    using const_accessor = typename Map::const_accessor;

    std::uint64_t generation() const { return generation_.load(std::memory_order_acquire); }

    // Holds the entry's lock shared while the accessor lives.
    bool find(const_accessor& entry, key_type const& key) const { return map_.find(entry, key); }

    // Enters the key with the value under the entry's exclusive lock; a key
    // that is there already keeps the value it has. True when it was entered.
    bool insert(key_type const& key, mapped_type const& value)
    {
        bool inserted = false;
        {
            typename Map::accessor entry;
            inserted = map_.insert(entry, key);
            if (inserted)
                entry->second = value;
        }
        changed();
        return inserted;
    }

    bool erase(key_type const& key)
    {
        bool const erased = map_.erase(key);
        changed();
        return erased;
    }

    // Not safe alongside any other member, as for the map itself.
    void clear()
    {
        map_.clear();
        changed();
    }

private:
    void changed() { generation_.fetch_add(1, std::memory_order_release); }

    Map map_;
    std::atomic<std::uint64_t> generation_{0};
};

} // namespace ZYR::OGL::internal
