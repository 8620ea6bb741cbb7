#pragma once
// A platform's way to carry the save out to a file the player keeps and back in from one they
// pick (the page: a download and a file picker). Platforms without one register none, and the
// pause menu then offers neither.
namespace ft {

class SaveCarrier {
public:
    virtual ~SaveCarrier() = default;
    virtual void exportSave() = 0;  // hands the save's text to the player as a file
    virtual void importSave() = 0;  // asks for a file; a good save replaces the progress
};

}  // namespace ft
