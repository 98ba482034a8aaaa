-- Accounts are the game's characters: the password is the character token that the sandbox's gateway gave out,
-- and the sandbox tells whether a token is good. There is nothing to register or change here.
--
-- The check is a request to the sandbox, made without blocking: the server's loop serves every other connection
-- while a log-in waits for its answer, and only that log-in's own session waits, for at most `q7_auth_timeout`
-- seconds. A log-in checked anywhere but in a session's own thread, where nothing may wait, is refused.

local async = require "util.async";
local http = require "net.http";
local new_sasl = require "util.sasl".new;

local auth_url = module:get_option_string("q7_auth_url");
local exists_url = module:get_option_string("q7_exists_url");
local auth_timeout = module:get_option_number("q7_auth_timeout", 5);

local function encode(text)
	return (text:gsub("[^%w%-_%.~]", function(c) return ("%%%02X"):format(c:byte()); end));
end

-- What the sandbox answers to the form at that address; nil when it fails or does not answer in time.
local function ask_the_sandbox(url, form, what)
	local wait, done = async.waiter();
	local answer, settled = nil, false;
	local function settle(body)
		if not settled then
			settled, answer = true, body;
			done();
		end
	end
	local request = http.request(url, {
		method = "POST";
		body = form;
		headers = { ["Content-Type"] = "application/x-www-form-urlencoded" };
	}, function (body, code)
		settle(code == 200 and body or nil);
	end);
	local timeout = module:add_timer(auth_timeout, function ()
		if not settled then
			module:log("warn", "The sandbox did not answer %s within %d s", what, auth_timeout);
			settle(nil);
			if request then
				http.destroy_request(request);
			end
		end
	end);
	wait();
	timeout:stop();
	return answer;
end

-- Whether the sandbox says that the token is the character's; false when it says no, fails or does not answer in time.
local function ask_the_gateway(username, password)
	local form = "user=" .. encode(username) .. "&token=" .. encode(password);
	return ask_the_sandbox(auth_url, form, "the log-in of " .. username) == "valid";
end

-- Accounts that the sandbox named as characters; a character is never taken away again.
local known = {};

local provider = {};

function provider.test_password(username, password)
	if not async.ready() then
		module:log("error", "The log-in of %s was checked outside its session's thread, and is refused", username);
		return nil, "not authorized";
	end
	if ask_the_gateway(username, password) then
		return true;
	end
	return nil, "not authorized";
end

-- Only a character of the game is an account: a message to another name is refused with "service-unavailable", not
-- kept for no one. Outside a session's thread, where nothing may wait, the form of the name decides.
function provider.user_exists(username)
	if known[username] then
		return true;
	end
	if not username:match("^gateway2|") then
		return false;
	end
	if not exists_url or not async.ready() then
		return true;
	end
	local answer = ask_the_sandbox(exists_url, "user=" .. encode(username), "whether " .. username .. " is a character");
	-- A sandbox that cannot say is taken at the name's word, as before it could be asked: nothing is refused for a
	-- question that was never answered.
	if answer == "no" then
		return false;
	end
	known[username] = true;
	return true;
end

function provider.get_password() return nil, "passwords are tokens of the gateway"; end
function provider.set_password() return nil, "passwords are tokens of the gateway"; end
function provider.create_user() return nil, "accounts are characters of the gateway"; end
function provider.delete_user() return nil, "accounts are characters of the gateway"; end
function provider.users() return next, {}; end

function provider.get_sasl_handler()
	return new_sasl(module.host, {
		plain_test = function(_, username, password)
			return provider.test_password(username, password) == true, true;
		end;
	});
end

module:provides("auth", provider);
