#pragma once

// Items with a persistent integer id (catalogue items, object templates). The ids are the ones
// stored in the profile; -1 means no id yet.
class IUniqueIDGenerator {
public:
    virtual ~IUniqueIDGenerator() = default;

    // The item's own check of its id; the id generator calls it before reading ids.
    virtual bool ValidateID() = 0;
    // Stores the id (and, in implementers, the name the item has now).
    virtual void SetNewID(int id) = 0;
    virtual int CurrentID() const = 0;
};
