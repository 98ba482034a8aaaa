-- The chat server's archive writer, in the server's own Lua and libraries: every line it appends reads back as the
-- table that the internal storage's serializer writes for the same message, the message itself stays as it was, and
-- the quota holds across appends and partial deletes. Run: lua5.4 ArchiveWriterTest.lua <the module's file>

package.path = "/usr/lib/prosody/?.lua;" .. package.path;
package.cpath = "/usr/lib/prosody/?.so;" .. package.cpath;

local st = require "util.stanza";
local serialize = require "util.serialization".serialize;
local datetime = require "util.datetime";

local written = {};
local stored = 0;
local datamanager = {
	append_raw = function(_, _, _, extension, data)
		assert(extension == "list");
		written[#written + 1] = data;
		return true;
	end;
	list_load = function()
		local items = {};
		for i = 1, stored do items[i] = {}; end
		return stored > 0 and items or nil;
	end;
};
local deleted = {};
local inner = {
	delete = function(_, username, query)
		deleted[#deleted + 1] = { username, query };
		return 2;
	end;
	caps = { total = true };
};
package.preload["core.storagemanager"] = function()
	return {
		olddm = datamanager;
		load_driver = function(_, name)
			assert(name == "internal");
			return { open = function() return inner; end };
		end;
	};
end

local limit = 4;
local driver;
module = {
	host = "chat.q7.test";
	get_option_number = function(_, name, default)
		return name == "storage_archive_item_limit" and limit or default;
	end;
	provides = function(_, kind, provided)
		assert(kind == "storage");
		driver = provided;
	end;
};
dofile(assert(arg[1], "the module's file"));

local failures = 0;
local function check(condition, what)
	if not condition then
		failures = failures + 1;
		print("FAILED: " .. what);
	end
end

local function same(a, b, path)
	if type(a) ~= type(b) then return false, path .. ": " .. type(a) .. " against " .. type(b); end
	if type(a) ~= "table" then return a == b, path .. ": " .. tostring(a) .. " against " .. tostring(b); end
	for key, value in pairs(a) do
		local ok, why = same(value, b[key], path .. "." .. tostring(key));
		if not ok then return false, why; end
	end
	for key in pairs(b) do
		if a[key] == nil then return false, path .. ": " .. tostring(key) .. " is missing"; end
	end
	return true;
end

local function read(line)
	local item;
	local chunk = assert(load(line, "line", "t", { item = function(read_item) item = read_item; end }));
	chunk();
	return item;
end

local text = "{\"quote\":\"a \\\"b\\\"\",\"ends\":\"\n\r\t\",\"wide\":\"é ☃\",\"backslash\":\"\\\\\"}";
local stanzas = {
	plain = st.message({ to = "gateway2|q7|8@chat.q7.test", from = "gateway2|q7|7@chat.q7.test/q7", type = "chat",
		id = "it's \"quoted\"", ["xml:lang"] = "en", ["urn:x:extra\1flag"] = "on" })
		:tag("body"):text(text):up()
		:tag("active", { xmlns = "http://jabber.org/protocol/chatstates" }):up()
		:tag("x", { xmlns = "urn:x" }):text("before"):tag("y"):text("1"):up():text("after"):up();
	bare = st.message({ type = "groupchat", stamp = "kept by the caller" });
};

local store = driver:open("archive", "archive");
for name, stanza in pairs(stanzas) do
	for _, with in ipairs({ "gateway2|q7|8@chat.q7.test", false }) do
		written = {};
		local when = 1798600000;
		local key = store:append("gateway2|q7|7", nil, stanza, when, with or nil);
		check(type(key) == "string" and #written == 1, name .. ": one line and a key");
		local expected = st.preserialize(st.clone(stanza));
		expected.when, expected.with, expected.key = when, with or nil, key;
		expected.attr.stamp = datetime.datetime(when);
		local ok, why = same(read(written[1]), read("item(" .. serialize(expected) .. ");\n"), name);
		check(ok, why or name);
	end
end
check(stanzas.bare.attr.stamp == "kept by the caller", "the caller's stanza keeps its stamp");

-- The quota counts what is stored, what this writer adds and what a partial delete removes.
stored, written = 2, {};
local user = "gateway2|q7|9";
check(store:append(user, nil, stanzas.bare, 1, "x") and store:append(user, nil, stanzas.bare, 2, "x"), "room below the limit");
local refused, why = store:append(user, nil, stanzas.bare, 3, "x");
check(refused == nil and why == "quota-limit" and #written == 2, "the limit refuses the fifth item");
check(store:delete(user, { truncate = 2 }) == 2 and deleted[1][1] == user, "the delete goes to the internal storage");
check(store:append(user, nil, stanzas.bare, 4, "x") ~= nil and #written == 3, "a delete makes room");
check(store.caps and store.caps.total == true, "the internal storage's capabilities stand");

if failures > 0 then
	os.exit(1);
end
print("the archive writer's lines read as the internal storage's");
