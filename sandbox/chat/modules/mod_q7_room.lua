-- The rooms' side of the game's chat server. The game's rooms are the service's: it makes them, owns them and says
-- who their members are; no player makes a room, and only members enter one or read its archive. In every room a
-- player's nickname is the player's own name, so that no one speaks there as another, nor under the nickname of the
-- service, which is no player's. The sticky notice of a room lives here too.

local st = require "util.stanza";
local jid_bare = require "util.jid".bare;
local jid_host = require "util.jid".host;
local jid_node = require "util.jid".node;
local jid_resource = require "util.jid".resource;

module:depends("q7_notice");
local muc = module:depends("muc");

local service_jid = module:get_option_string("q7_service_jid");
local service_nick = module:get_option_string("q7_service_nick");
local user_host = jid_host(service_jid);

-- Rooms are made by the service only.
module:hook("muc-room-pre-create", function(event)
	event.origin.send(st.error_reply(event.stanza, "cancel", "not-allowed", "the game's rooms are made by the service",
		module.host));
	return true;
end, 100);

local function check_nick(event)
	local occupant = event.occupant or event.dest_occupant;
	local from = event.stanza.attr.from;
	if jid_host(from) ~= user_host or jid_resource(occupant.nick) ~= jid_node(from) then
		event.origin.send(st.error_reply(event.stanza, "cancel", "not-acceptable",
			"a player's nickname in a room is the player's own name", module.host));
		return true;
	end
end

module:hook("muc-occupant-pre-join", check_nick, 100);
module:hook("muc-occupant-pre-change", check_nick, 100);

-- Makes the room when it is missing and gives it the members: the service owns it and only members enter.
local function make_room(room_jid, members)
	local room = muc.get_room_from_jid(room_jid);
	if not room then
		local made, err = muc.create_room(room_jid);
		if not made then
			error("cannot make the room " .. room_jid .. ": " .. tostring(err));
		end
		room = made;
	end
	room:set_persistent(true);
	room:set_public(false);
	room:set_members_only(true);
	-- A nickname is its player's name anyway; so members may also list one another, as the client asks.
	room:set_whois("anyone");
	room:set_password(nil);
	room:set_affiliation(true, service_jid, "owner");
	for _, member in ipairs(members) do
		local bare = jid_bare(member);
		if jid_host(bare) ~= user_host or not jid_node(bare) then
			error("a room's member is a player's account, not " .. tostring(member));
		end
		if not room:get_affiliation(bare) then
			room:set_affiliation(true, bare, "member", nil, { reserved_nickname = jid_node(bare) });
		end
	end
	room:save(true);
end

-- The service speaks in a room under its own nickname.
local function announce_in_room(room_jid, message)
	local room = muc.get_room_from_jid(room_jid);
	if not room then
		error("there is no room " .. room_jid);
	end
	message.attr.from = room_jid .. "/" .. service_nick;
	message.attr.type = "groupchat";
	message.attr.to = nil;
	module:fire_event("muc-add-history", { room = room, stanza = message });
	room:broadcast_message(message);
end

-- Whether the user is a member of the room, or its owner.
local function is_member(room_jid, user)
	local room = muc.get_room_from_jid(room_jid);
	return room ~= nil and room:get_affiliation(jid_bare(user)) ~= nil and room:get_affiliation(jid_bare(user)) ~= "outcast";
end

-- A reply said in the room joins its thread when the room's archive holds the message that it refers to; only an
-- occupant's message gets here, after the room has let it through.
local room_archive = module:open_store("muc_log", "archive");

module:hook("muc-occupant-groupchat", function(event)
	local stanza, room = event.stanza, event.room;
	local tid = stanza.attr.tid;
	if not tid or tid == "" or not module:shared("/q7/hooks").keep_room_reply then
		return;
	end
	module:shared("/q7/hooks").keep_room_reply(room.jid, stanza, function(dbid)
		local items = room_archive:find(jid_node(room.jid), { with = "message<groupchat" });
		for _, item in items or function() end do
			if item.attr.dbid == dbid then
				return true;
			end
		end
		return false;
	end);
end, -10);

-- What one occupant sends another privately reaches a player who blocked the sender no more than a direct message
-- does: the sender gets the same refusal.
local function blocked_by(recipient, origin)
	local is_blocked = module:shared("/q7/hooks").is_blocked;
	local node, host = jid_node(recipient or ""), jid_host(recipient or "");
	if not is_blocked or not origin.username or host ~= user_host or not node then return false; end
	return is_blocked(node, origin.username .. "@" .. origin.host);
end

local function refuse(origin, stanza, room)
	local reply = st.error_reply(stanza, "cancel", "not-acceptable", "the recipient does not take your messages",
		room.jid);
	-- A private message stands here under its sender's nickname already; the refusal goes to the sender's session,
	-- under the room's own address, which no occupant speaks under, so that the client knows it for the server's.
	reply.attr.to = origin.full_jid;
	reply.attr.from = room.jid;
	origin.send(reply);
end

module:hook("muc-private-message", function(event)
	local room, stanza = event.room, event.stanza;
	local occupant = room:get_occupant_by_nick(stanza.attr.to);
	if occupant and blocked_by(occupant.bare_jid, event.origin) then
		if stanza.attr.type ~= "error" then refuse(event.origin, stanza, room); end
		return false;
	end
end, 100);

local hooks = module:shared("/q7/hooks");
hooks.make_room = make_room;
hooks.announce_in_room = announce_in_room;
hooks.is_room_member = is_member;
