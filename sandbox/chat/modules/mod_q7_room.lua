-- The rooms' side of the game's chat server: the sticky notice of a room.
module:depends("q7_notice");
