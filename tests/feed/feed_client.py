"""Test client of the live feed, as a browser or a streaming tool would use it.

  feed_client.py validate URL SCHEMA   GET URL, check the JSON against the schema; prints "valid"
  feed_client.py listen URL COUNT      open the WebSocket, print each message's sequence and the
                                       last rider on one line, flushed, until COUNT messages came
"""
import json
import sys
import urllib.request


def validate(url, schema_path):
    import jsonschema

    with urllib.request.urlopen(url, timeout=10) as response:
        document = json.load(response)
    with open(schema_path, encoding="utf-8") as file:
        schema = json.load(file)
    jsonschema.validate(document, schema, format_checker=jsonschema.FormatChecker())
    print("valid", flush=True)


async def listen(url, count):
    import websockets

    async with websockets.connect(url, max_size=None) as socket:
        for _ in range(count):
            state = json.loads(await socket.recv())
            rider = state.get("context", {}).get("LastRiderName", "")
            print(state["sequence"], rider, flush=True)


def main():
    command = sys.argv[1]
    if command == "validate":
        validate(sys.argv[2], sys.argv[3])
    elif command == "listen":
        import asyncio

        asyncio.run(listen(sys.argv[2], int(sys.argv[3])))
    else:
        sys.exit("unknown command " + command)


if __name__ == "__main__":
    main()
