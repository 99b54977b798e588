// Serves a folder of static files on 127.0.0.1, as any static host would:
//   node web/serve.mjs FOLDER [PORT]   (PORT 0 or none: a free one)
// and prints the page's address on its first line.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.demo': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

const folder = resolve(process.argv[2] || '.');
const port = Number(process.argv[3] || 0);

const server = createServer(async (request, response) => {
  let path = '';
  try {
    path = decodeURIComponent(new URL(request.url, 'http://host').pathname);
  } catch {
    path = '';
  }
  const file = join(folder, normalize(path === '/' ? '/index.html' : path));
  if (!path.startsWith('/') || !file.startsWith(folder + '/')) {
    response.writeHead(403).end();
    return;
  }
  try {
    const body = await readFile(file);
    response.writeHead(200, {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
    });
    response.end(body);
  } catch {
    response.writeHead(404).end();
  }
});
// A second server on the same port (most often a second scripts/web.sh)
// says which port and how to choose another, in one line.
server.on('error', error => {
  if (error.code !== 'EADDRINUSE') throw error;
  console.error(`web: port ${port} on 127.0.0.1 is taken (is the page already served?); ` +
    `choose another with QUARNEL_WEB_PORT=PORT bash scripts/web.sh`);
  process.exit(1);
});
server.listen(port, '127.0.0.1', () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
