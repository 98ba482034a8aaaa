-- The game's chat server adds to a standard one: every message gets the server's storage id ("dbid") and its
-- publish time in Unix milliseconds, whatever the sender wrote there; the sandbox can have the server send messages
-- that no player may send (announcements, notices). The private-chat queries live in modules beside this one.

local st = require "util.stanza";
local uuid = require "util.uuid".generate;
local time_now = require "util.time".now;
local json = require "util.json";
local lfs = require "lfs";
local jid_bare = require "util.jid".bare;
local jid_host = require "util.jid".host;

local outbox = module:get_option_string("q7_outbox");
local room_domain = module:get_option_string("q7_room_domain");

module:depends("q7_notice");
module:depends("q7_private");

local function stamp(event)
	local stanza = event.stanza;
	if stanza.attr.type == "error" then
		return;
	end
	stanza.attr.dbid = uuid();
	stanza.attr.message_publish_time = ("%d"):format(math.floor(time_now() * 1000));
end

module:hook("pre-message/bare", stamp, 100);
module:hook("pre-message/full", stamp, 100);
module:hook("pre-message/host", stamp, 100);

local function room_members(room_jid)
	local room_host = prosody.hosts[room_domain];
	local muc = room_host and room_host.modules.muc;
	local room = muc and muc.get_room_from_jid(room_jid);
	local members = {};
	if room then
		for _, occupant in room:each_occupant() do
			for real_jid in occupant:each_session() do
				table.insert(members, real_jid);
			end
		end
	end
	return members;
end

local function is_room(address)
	return jid_host(address) == room_domain;
end

local function run(command)
	local hooks = module:shared("/q7/hooks");
	if command.kind == "announce" then
		local message = st.message({ from = module.host, to = command.to, type = "chat",
			id = (command.id ~= "" and command.id) or uuid() });
		message:tag("body"):text(command.body):up();
		stamp({ stanza = message });
		if is_room(command.to) then
			hooks.announce_in_room(jid_bare(command.to), message);
		else
			module:send(message);
		end
	elseif command.kind == "room" then
		hooks.make_room(command.room, command.members);
	elseif command.kind == "notice" then
		local with = jid_bare(command.with);
		local members = { with };
		if is_room(with) then
			members = room_members(with);
		end
		hooks.announce_notice(with, command.body, members);
	end
end

local function read_outbox()
	local names = {};
	for name in lfs.dir(outbox) do
		if name:match("%.json$") then
			table.insert(names, name);
		end
	end
	table.sort(names);
	for _, name in ipairs(names) do
		local path = outbox .. "/" .. name;
		local file = io.open(path, "r");
		if file then
			local text = file:read("*a");
			file:close();
			local command = json.decode(text);
			if command then
				local ok, err = pcall(run, command);
				if not ok then
					module:log("error", "command %s failed: %s", name, err);
				end
			end
			-- Gone once done: the sandbox waits for that.
			os.remove(path);
		end
	end
	return 0.02;
end

if outbox then
	-- The commands that wait at the start, the rooms among them, are done before the server's loop takes its first
	-- connection: a client that connects the moment the port opens finds them.
	module:hook_global("server-started", function() read_outbox(); end);
	module:add_timer(0.02, read_outbox);
end

-- A resumed session takes the new connection's parser, but the server reads what the new connection brings with the
-- reader of the connection that broke, and so into that connection's parser. Where the break cut a stanza off, that
-- parser still holds its start: every stanza that the client sends again, and all after it, is read as part of it,
-- nothing is delivered, and soon the server ends the stream as "XML stanza is too big". The resumed session reads
-- with its new parser, as the new connection's own session did.
module:hook("smacks-hibernation-end", function(event)
	local session = event.resumed;
	local stream = session.stream;
	function session.data(data)
		data = data and session.filter("bytes/in", data);
		if not data then
			return;
		end
		local ok, err = stream:feed(data);
		if ok then
			return;
		end
		module:log("debug", "Received invalid XML (%s) %d bytes: %q", err, #data, data:sub(1, 300));
		if err == "stanza-too-large" then
			session:close({
				condition = "policy-violation",
				text = "XML stanza is too big",
				extra = st.stanza("stanza-too-big", { xmlns = "urn:xmpp:errors" }),
			});
		else
			session:close("not-well-formed");
		end
	end
end);
