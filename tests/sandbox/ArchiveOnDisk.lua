-- The archive module loaded as the chat server loads it, in the server's own Lua and libraries, over a data folder of
-- its own on real files: for the tests and the fuzzing of its reader of damaged lists.
--
--   local disk = dofile(<this file>)(<the module's file>);
--   disk.datamanager.list_append(...); disk.read_file(path); disk.warnings(); disk.remove();

package.path = "/usr/lib/prosody/?.lua;" .. package.path;
package.cpath = "/usr/lib/prosody/?.so;" .. package.cpath;

local datamanager = require "util.datamanager";
local lfs = require "lfs";

local function read_file(path)
	local file = io.open(path, "rb");
	if not file then return nil; end
	local text = file:read("a");
	file:close();
	return text;
end

local function write_file(path, text)
	local file = assert(io.open(path, "wb"));
	file:write(text);
	file:close();
end

return function(module_file)
	local folder = os.tmpname();
	os.remove(folder);
	assert(lfs.mkdir(folder));
	datamanager.set_data_path(folder);

	-- The server hands its modules a copy of the data manager's functions, as this does.
	local olddm = {};
	for name, value in pairs(datamanager) do olddm[name] = value; end
	package.preload["core.storagemanager"] = function()
		return { olddm = olddm; load_driver = function() return { open = function() return {}; end }; end };
	end
	local warnings = 0;
	module = {
		host = "chat.q7.test";
		get_option_number = function(_, _, default) return default; end;
		provides = function() end;
		log = function(_, level) if level == "warn" then warnings = warnings + 1; end end;
	};
	dofile(assert(module_file, "the module's file"));

	return {
		datamanager = datamanager;
		-- The data manager's functions as the module sees them, its reader of lists among them.
		olddm = olddm;
		folder = folder;
		read_file = read_file;
		write_file = write_file;
		-- The warnings that the module has logged so far.
		warnings = function() return warnings; end;
		remove = function() os.execute("rm -rf '" .. folder .. "'"); end;
	};
end
