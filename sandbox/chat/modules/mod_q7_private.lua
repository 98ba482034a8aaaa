-- The game's private-chat requests: a blacklist and contacts of the server's own, the list of private sessions and
-- their upload, the stranger switch, the reply list of a message, and the blacklist as a privacy list (XEP-0016),
-- which this server applies to private messages.
--
-- The requests use the IQ types "delete" and "clear" beside "get" and "set". The router takes only the standard
-- four, so a filter turns the other two into "set" before it and keeps the real type aside for the handlers here.

local st = require "util.stanza";
local filters = require "util.filters";
local jid_bare = require "util.jid".bare;
local jid_split = require "util.jid".split;
local jid_host = require "util.jid".host;
local datetime = require "util.datetime";

local store = module:open_store("q7_private");
-- A thread is the replies to one stored message, under that message's id: whose conversation it belongs to (its two
-- parties, or a room), and the replies in order.
local threads = module:open_store("q7_threads");
-- The personal archives, as the archive module keeps them.
local archive = module:open_store("archive", "archive");
local hooks = module:shared("/q7/hooks");

local ns = {
	blacklist_get = "urn:xmpp:get:private:chat:blacklist";
	blacklist_add = "urn:xmpp:add:private:chat:blacklist";
	blacklist_delete = "urn:xmpp:delete:private:chat:blacklist";
	blacklist_clear = "urn:xmpp:clear:private:chat:blacklist";
	contact_get = "urn:xmpp:get:private:chat:contact";
	contact_add = "urn:xmpp:add:private:chat:contact";
	contact_delete = "urn:xmpp:delete:private:chat:contact";
	contact_clear = "urn:xmpp:clear:private:chat:contact";
	sessions_get = "urn:xmpp:get:session:list";
	sessions_delete = "urn:xmpp:delete:private:chat:session";
	sessions_sync = "urn:xmpp:sync:private:chat:session";
	switch_get = "urn:xmpp:get:user:switch";
	switch_set = "urn:xmpp:set:user:switch";
	reply = "urn:xmpp:mam:2:reply";
	privacy = "jabber:iq:privacy";
};

-- This module is its store's only writer, so what it read once stays true until it writes: a private message
-- looks at both sides' lists, and reading them from disk each time made every message wait on the file system.
local loaded = {};

local function load(user)
	local data = loaded[user];
	if data then return data; end
	data = store:get(user) or {};
	data.blacklist = data.blacklist or {};
	data.contacts = data.contacts or {};
	data.sessions = data.sessions or {};
	data.lists = data.lists or {};
	if data.stranger == nil then data.stranger = true; end
	loaded[user] = data;
	return data;
end

local function save(user, data)
	loaded[user] = data;
	store:set(user, data);
end

local function index_of(list, value)
	for i, item in ipairs(list) do
		if item == value then return i; end
	end
end

local function users_of(element)
	local users = {};
	for user in element:childtags("user") do
		table.insert(users, user:get_text() or "");
	end
	return users;
end

local function refuse(origin, stanza, xmlns, info, users)
	local reply = st.reply(stanza);
	reply.attr.type = "result";
	reply:tag("error", { xmlns = xmlns }):tag("info"):text(info):up();
	if users then
		reply:tag("error_users"):text(table.concat(users, ",")):up();
	end
	origin.send(reply);
end

local function list_handlers(field, get_ns, add_ns, delete_ns, clear_ns)
	return {
		[get_ns .. ":query"] = function(origin, stanza, _, data)
			local reply = st.reply(stanza):tag("result", { xmlns = get_ns });
			for _, user in ipairs(data[field]) do
				reply:tag("user"):text(user):up();
			end
			origin.send(reply);
		end;
		[add_ns .. ":add"] = function(origin, stanza, child, data, kind)
			if kind ~= "set" then return false; end
			local refused = {};
			for _, user in ipairs(users_of(child)) do
				if user == "" or user == jid_bare(stanza.attr.from) then
					table.insert(refused, user);
				elseif not index_of(data[field], user) then
					table.insert(data[field], user);
				end
			end
			save(origin.username, data);
			if #refused > 0 then
				return refuse(origin, stanza, add_ns, "some users cannot be added", refused);
			end
			origin.send(st.reply(stanza):tag("add", { xmlns = add_ns }):text("ok"));
		end;
		[delete_ns .. ":delete"] = function(origin, stanza, child, data, kind)
			if kind ~= "delete" then return false; end
			local refused = {};
			for _, user in ipairs(users_of(child)) do
				local at = index_of(data[field], user);
				if at then table.remove(data[field], at); else table.insert(refused, user); end
			end
			save(origin.username, data);
			if #refused > 0 then
				return refuse(origin, stanza, delete_ns, "some users are not listed", refused);
			end
			origin.send(st.reply(stanza):tag("delete", { xmlns = delete_ns }):text("ok"));
		end;
		[clear_ns .. ":clear"] = function(origin, stanza, _, data, kind)
			if kind ~= "clear" then return false; end
			data[field] = {};
			save(origin.username, data);
			origin.send(st.reply(stanza):tag("clear", { xmlns = clear_ns }):text("ok"));
		end;
	};
end

local handlers = {};
for key, handler in pairs(list_handlers("blacklist", ns.blacklist_get, ns.blacklist_add, ns.blacklist_delete,
		ns.blacklist_clear)) do
	handlers[key] = handler;
end
for key, handler in pairs(list_handlers("contacts", ns.contact_get, ns.contact_add, ns.contact_delete,
		ns.contact_clear)) do
	handlers[key] = handler;
end

handlers[ns.sessions_get .. ":query"] = function(origin, stanza, _, data)
	local reply = st.reply(stanza):tag("sessionlist", { xmlns = ns.sessions_get }):tag("private_chat");
	for _, session in ipairs(data.sessions) do
		reply:tag("session"):text(session):up();
	end
	origin.send(reply);
end;

handlers[ns.sessions_delete .. ":delete"] = function(origin, stanza, child, data, kind)
	if kind ~= "delete" then return false; end
	for _, user in ipairs(users_of(child)) do
		local at = index_of(data.sessions, user);
		if at then table.remove(data.sessions, at); end
	end
	save(origin.username, data);
	origin.send(st.reply(stanza):tag("delete", { xmlns = ns.sessions_delete }):text("ok"));
end;

handlers[ns.sessions_sync .. ":sync"] = function(origin, stanza, child, data, kind)
	if kind ~= "set" then return false; end
	for _, user in ipairs(users_of(child)) do
		if user ~= "" and not index_of(data.sessions, user) then
			table.insert(data.sessions, user);
		end
	end
	save(origin.username, data);
	origin.send(st.reply(stanza));
end;

handlers[ns.switch_get .. ":query"] = function(origin, stanza, _, data)
	origin.send(st.reply(stanza):tag("result", { xmlns = ns.switch_get }):tag("switch")
		:tag("name"):text("receive_stranger_chat_message"):up()
		:tag("value"):text(data.stranger and "true" or "false"));
end;

handlers[ns.switch_set .. ":set"] = function(origin, stanza, child, data, kind)
	if kind ~= "set" then return false; end
	local switch = child:get_child("switch");
	local name = switch and switch:get_child_text("name");
	if name ~= "receive_stranger_chat_message" then
		return origin.send(st.reply(stanza):tag("error", { xmlns = ns.switch_set })
			:tag("error_info"):text("unknown switch"):up():tag("info"):text("unknown switch"));
	end
	data.stranger = switch:get_child_text("value") == "true";
	save(origin.username, data);
	origin.send(st.reply(stanza):tag("set", { xmlns = ns.switch_set }):tag("info"):text("switch set"));
end;

handlers[ns.privacy .. ":query"] = function(origin, stanza, child, data, kind)
	if kind == "get" then
		local wanted = child:get_child("list");
		local reply = st.reply(stanza):tag("query", { xmlns = ns.privacy });
		if wanted then
			local items = data.lists[wanted.attr.name];
			if not items then
				return origin.send(st.error_reply(stanza, "cancel", "item-not-found"));
			end
			reply:tag("list", { name = wanted.attr.name });
			for _, item in ipairs(items) do
				reply:tag("item", item):up();
			end
		else
			if data.active then reply:tag("active", { name = data.active }):up(); end
			for name in pairs(data.lists) do
				reply:tag("list", { name = name }):up();
			end
		end
		return origin.send(reply);
	elseif kind == "set" then
		local active = child:get_child("active");
		local list = child:get_child("list");
		if active then
			if active.attr.name and not data.lists[active.attr.name] then
				return origin.send(st.error_reply(stanza, "cancel", "item-not-found"));
			end
			data.active = active.attr.name;
		elseif list and list.attr.name then
			local items = {};
			for item in list:childtags("item") do
				table.insert(items, { type = item.attr.type, value = item.attr.value, action = item.attr.action,
					order = item.attr.order });
			end
			data.lists[list.attr.name] = items;
		else
			return origin.send(st.error_reply(stanza, "modify", "bad-request"));
		end
		save(origin.username, data);
		return origin.send(st.reply(stanza));
	end
	return false;
end;

-- Who may read a thread: its two parties, or the members of its room.
local function may_read(thread, user)
	if thread.room then
		return hooks.is_room_member ~= nil and hooks.is_room_member(thread.room, user);
	end
	return index_of(thread.parties or {}, user) ~= nil;
end

handlers[ns.reply .. ":query"] = function(origin, stanza, child)
	local query_id = child.attr.queryid;
	local form = child:get_child("x", "jabber:x:data");
	local dbid;
	for field in (form and form:childtags("field") or function() end) do
		if field.attr.var == "with" then dbid = field:get_child_text("value"); end
	end
	local set = child:get_child("set", "http://jabber.org/protocol/rsm");
	local max = tonumber(set and set:get_child_text("max")) or 20;
	local offset = tonumber(set and set:get_child_text("offset")) or 0;
	local thread = dbid and threads:get(dbid);
	if thread and not may_read(thread, jid_bare(stanza.attr.from)) then
		return origin.send(st.error_reply(stanza, "auth", "forbidden",
			"a reply list is read only in its own conversation"));
	end
	local stored = thread and thread.items or {};
	for i = offset + 1, math.min(#stored, offset + max) do
		local record = stored[i];
		-- The stored stanza came from the client's stream, whose namespace it left unsaid; inside `forwarded` it
		-- must say it, or it would be read as an element of the forwarding namespace.
		local kept = st.deserialize(record.stanza);
		kept.attr.xmlns = "jabber:client";
		local message = st.message({ to = stanza.attr.from, id = stanza.attr.id })
			:tag("result", { xmlns = ns.reply, queryid = query_id, id = record.dbid })
			:tag("forwarded", { xmlns = "urn:xmpp:forward:0" })
			:tag("delay", { xmlns = "urn:xmpp:delay", stamp = datetime.datetime(record.when) }):up()
			:add_child(kept);
		origin.send(message);
	end
	origin.send(st.reply(stanza));
end;

local function handle(event)
	local origin, stanza = event.origin, event.stanza;
	local child = stanza.tags[1];
	if not child or origin.type ~= "c2s" then return; end
	local handler = handlers[(child.attr.xmlns or "") .. ":" .. child.name];
	if not handler then return; end
	-- The reply list and the privacy list are the user's own; the rest likewise.
	if not event.to_self and child.attr.xmlns ~= ns.reply then return; end
	local kind = stanza.attr.q7_type or stanza.attr.type;
	stanza.attr.q7_type = nil;
	if kind == "result" or kind == "error" then return; end
	if handler(origin, stanza, child, load(origin.username), kind) == false then
		origin.send(st.error_reply(stanza, "modify", "bad-request", "the request has the wrong type"));
	end
	return true;
end

module:hook("iq/bare", handle, 10);
module:hook("iq/self", handle, 10);

local function keep_type(stanza, session)
	if stanza.name == "iq" and not stanza.attr.xmlns and (stanza.attr.type == "delete" or stanza.attr.type == "clear") then
		stanza.attr.q7_type = stanza.attr.type;
		stanza.attr.type = "set";
	elseif stanza.name == "iq" then
		stanza.attr.q7_type = nil;
	end
	return stanza;
end

local function add_filters(session)
	if session.type == "c2s_unauthed" or session.type == "c2s" then
		filters.add_filter(session, "stanzas/in", keep_type, 100);
	end
end

filters.add_filter_hook(add_filters);
function module.unload()
	filters.remove_filter_hook(add_filters);
end

-- Whether the recipient, a user of this server, keeps the sender out: by the server's blacklist or by a deny of the
-- active privacy list.
local function is_blocked(recipient, sender)
	local data = load(recipient);
	if index_of(data.blacklist, sender) then return true; end
	local list = data.active and data.lists[data.active];
	for _, item in ipairs(list or {}) do
		if item.action == "deny" and item.value == sender then return true; end
	end
	return false;
end

-- The rooms ask the same for what an occupant sends to another privately.
hooks.is_blocked = is_blocked;

-- The recipient's account on this server, and the sender's bare address, of a stanza that a user sends to a user.
local function parties_of(event)
	local stanza, origin = event.stanza, event.origin;
	if not origin.username then return; end
	local node, host = jid_split(stanza.attr.to);
	if host ~= module.host or not node then return; end
	return node, jid_bare(stanza.attr.from);
end

-- A block holds for every stanza that one user sends another, whichever address of the other it goes to: a message
-- of any type (to the account, which keeps it offline and archives it, or to a session), a subscription request or a
-- directed presence, and a query. A message or a query is refused with the protocol's error, so that the sender's
-- client ends its wait; a presence goes nowhere without a word, as the protocol has it, but for the end of a
-- subscription, which takes nothing from the one who blocked. An error is never answered.
local let_through = { error = true; unsubscribe = true; unsubscribed = true };

local function keep_out(event)
	local node, sender = parties_of(event);
	local stanza = event.stanza;
	if not node or let_through[stanza.attr.type or ""] or not is_blocked(node, sender) then return; end
	if stanza.name == "message" then
		event.origin.send(st.error_reply(stanza, "cancel", "not-acceptable", "the recipient does not take your messages"));
	elseif stanza.name == "iq" then
		event.origin.send(st.error_reply(stanza, "cancel", "service-unavailable"));
	end
	return true;
end

for _, kind in ipairs({ "message", "presence", "iq" }) do
	module:hook("pre-" .. kind .. "/bare", keep_out, 60);
	module:hook("pre-" .. kind .. "/full", keep_out, 60);
end

-- A private message makes each side a session of the other.
module:hook("pre-message/bare", function(event)
	if event.stanza.attr.type ~= "chat" then return; end
	local node, sender = parties_of(event);
	if not node then return; end
	local to = jid_bare(event.stanza.attr.to);
	for _, pair in ipairs({ { event.origin.username, to }, { node, sender } }) do
		local data = load(pair[1]);
		if not index_of(data.sessions, pair[2]) then
			table.insert(data.sessions, pair[2]);
			save(pair[1], data);
		end
	end
end, 50);

-- A message that refers to another joins the reply list of that message's thread, when it is said in that
-- message's conversation: between the same two players, or in the same room. Whoever knows a message's id may write
-- it as a thread id, so the first reply of a thread is filed only when its conversation holds that message.

local function record_of(stanza)
	return { dbid = stanza.attr.dbid, when = os.time(), stanza = st.preserialize(stanza) };
end

local function in_archive(username, with, dbid)
	local items = archive:find(username, { with = with });
	for _, item in items or function() end do
		if item.attr.dbid == dbid then
			return true;
		end
	end
	return false;
end

local function is_pair(parties, a, b)
	return #parties == 2 and ((parties[1] == a and parties[2] == b) or (parties[1] == b and parties[2] == a));
end

local function keep_private_reply(event)
	local stanza, origin = event.stanza, event.origin;
	local tid = stanza.attr.tid;
	if stanza.attr.type ~= "chat" or not tid or tid == "" or not origin.username then
		return;
	end
	local sender = jid_bare(stanza.attr.from);
	local recipient = jid_bare(stanza.attr.to);
	if jid_host(recipient) ~= module.host or not jid_split(recipient) then
		return;
	end
	local thread = threads:get(tid);
	if thread then
		if not (thread.parties and is_pair(thread.parties, sender, recipient)) then
			module:log("debug", "a reply of %s is no part of the thread %s", sender, tid);
			return;
		end
	elseif in_archive(origin.username, recipient, tid) then
		thread = { parties = { sender, recipient }, items = {} };
	else
		module:log("debug", "a reply of %s refers to nothing of its conversation", sender);
		return;
	end
	table.insert(thread.items, record_of(stanza));
	threads:set(tid, thread);
end

module:hook("pre-message/bare", keep_private_reply, 40);
module:hook("pre-message/full", keep_private_reply, 40);

-- Called by mod_q7_room for a message that an occupant says in the room, with a test of whether the room's archive
-- holds a message of that id.
function hooks.keep_room_reply(room_jid, stanza, is_in_room)
	local tid = stanza.attr.tid;
	local thread = threads:get(tid);
	if thread then
		if thread.room ~= room_jid then
			return;
		end
	elseif is_in_room(tid) then
		thread = { room = room_jid, items = {} };
	else
		return;
	end
	table.insert(thread.items, record_of(stanza));
	threads:set(tid, thread);
end
