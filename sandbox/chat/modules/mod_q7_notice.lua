-- The sticky notice ("urn:xmpp:toping_notice"): one pinned payload per conversation, which members ask for and are
-- told of when it changes. Loaded on the user host and on the room host; the notices are shared.

local st = require "util.stanza";
local jid_bare = require "util.jid".bare;
local jid_host = require "util.jid".host;

local xmlns_notice = "urn:xmpp:toping_notice";
local notices = module:shared("/q7/notices");

-- A room speaks for itself; a private conversation's notice comes from the server.
local function sender_of(with)
	if prosody.hosts[jid_host(with)] and prosody.hosts[jid_host(with)].type == "component" then
		return with;
	end
	return jid_host(with);
end

local function result_of(notice)
	local result = st.stanza("result", { xmlns = xmlns_notice });
	result:tag("exist"):text(notice and "true" or "false"):up();
	result:tag("body"):text(notice or ""):up();
	return result;
end

local function answer_query(event)
	local origin, stanza = event.origin, event.stanza;
	local query = stanza.tags[1];
	if stanza.attr.type ~= "get" or not query or query.name ~= "query" or query.attr.xmlns ~= xmlns_notice then
		return nil;
	end
	local with = jid_bare(stanza.attr.to) or module.host;
	local answer = st.message({ id = stanza.attr.id, from = sender_of(with), to = stanza.attr.from,
		type = "headline" });
	answer:add_child(result_of(notices[with]));
	origin.send(answer);
	origin.send(st.reply(stanza));
	return true;
end

module:hook("iq/bare", answer_query, 10);
module:hook("iq/host", answer_query, 10);

-- Called by the command folder of mod_q7_chat.
local function announce_notice(with, body, members)
	notices[with] = (body ~= "" and body) or nil;
	for _, member in ipairs(members) do
		local push = st.message({ id = "topping_notice_changed", from = sender_of(with), to = member,
			type = "headline" });
		push:add_child(result_of(notices[with]));
		module:send(push);
	end
end

module:shared("/q7/hooks").announce_notice = announce_notice;
