#pragma once

namespace qz {

/// A torn sheet of paper, which stands for a picture that cannot be opened.
// clang-format off
inline constexpr const char* kMissingImageXpm[] = {
    "29 31 7 1",
    "  c None",
    "w c #FFFFFF",
    "# c #000000",
    ". c #C0C0C0",
    "o c #808080",
    "s c #B2B2B2",
    "t c #333366",
    "                             ",
    "   #################         ",
    "   #...............o#        ",
    "   #...............ow#       ",
    "   #...............oww#      ",
    "   #...............owww#     ",
    "   #...............owwww#    ",
    "   #...............oooooo#   ",
    "   #....................s#   ",
    "   #..tttttttttttttttt..s#   ",
    "   #....................s#   ",
    "   #...................so#   ",
    "   #..tttttttttttt..ssso     ",
    "   #...............sooo      ",
    "   #............ssso  o o#   ",
    "   #..ttttttt..sooo    os#   ",
    "   #........ssso  o oo os#   ",
    "   #.......sooo    o..o.s#   ",
    "   #....ssso  o oo o....s#   ",
    "   #...sooo    o..o.....s#   ",
    "   #ssso  o oo o........s#   ",
    "   #ooo    o..o..ttttt..s#   ",
    "   #  o oo o............s#   ",
    "       o..o.............s#   ",
    "    oo o...t.ttttttttt..s#   ",
    "   #..o.................s#   ",
    "   #....................s#   ",
    "   #....................s#   ",
    "   #sssssssssssssssssssss#   ",
    "   #######################   ",
    "                             ",
};
// clang-format on

} // namespace qz
