'use strict';
// The object store of the tests: s3rver, with every request's AWS Signature
// Version 4 checked here first (s3rver itself only checks that the access key
// is known). A request whose signature does not match is refused with 403
// SignatureDoesNotMatch, as the real store does.
//
// node s3rver-sigv4.js <data folder> <bucket>...
// Prints "S3rver listening on <address>:<port>" once it listens on a free port of 127.0.0.1.

const crypto = require('crypto');
const S3rver = require('s3rver');

const Secrets = new Map([['S3RVER', 'S3RVER']]);

const hmac = (key, data) => crypto.createHmac('sha256', key).update(data, 'utf8').digest();
const sha256 = data => crypto.createHash('sha256').update(data, 'utf8').digest('hex');
// Unreserved characters only: A-Z a-z 0-9 - _ . ~
const encode = s =>
  encodeURIComponent(s).replace(/[!'()*]/g, c => '%' + c.charCodeAt(0).toString(16).toUpperCase());

function canonicalRequest(req, signedHeaders, payloadHash) {
  const [rawPath, rawQuery = ''] = req.url.split(/\?(.*)/s);
  const path = rawPath
    .split('/')
    .map(segment => encode(decodeURIComponent(segment)))
    .join('/');
  const query = rawQuery
    .split('&')
    .filter(p => p.length > 0)
    .map(p => {
      const [k, v = ''] = p.split(/=(.*)/s);
      return [encode(decodeURIComponent(k)), encode(decodeURIComponent(v))];
    })
    .sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : a[1] < b[1] ? -1 : a[1] > b[1] ? 1 : 0))
    .map(([k, v]) => `${k}=${v}`)
    .join('&');
  const headers = signedHeaders
    .map(h => `${h}:${String(req.headers[h] ?? '').trim().replace(/\s+/g, ' ')}\n`)
    .join('');
  return [req.method, path, query, headers, signedHeaders.join(';'), payloadHash].join('\n');
}

function check(req) {
  const auth = req.headers.authorization || '';
  const m = /^AWS4-HMAC-SHA256 Credential=([^/]+)\/(\d{8})\/([^/]+)\/s3\/aws4_request,\s*SignedHeaders=([^,]+),\s*Signature=([0-9a-f]{64})$/.exec(auth);
  if (!m) return 'no SigV4 Authorization header';
  const [, keyId, day, region, signed, signature] = m;
  const secret = Secrets.get(keyId);
  if (secret === undefined) return 'unknown access key';
  const signedHeaders = signed.split(';');
  for (const required of ['host', 'x-amz-content-sha256', 'x-amz-date'])
    if (!signedHeaders.includes(required)) return `${required} is not signed`;
  const amzDate = req.headers['x-amz-date'];
  if (!amzDate || amzDate.slice(0, 8) !== day) return 'x-amz-date does not match the credential scope';
  const payloadHash = req.headers['x-amz-content-sha256'];
  const stringToSign = [
    'AWS4-HMAC-SHA256',
    amzDate,
    `${day}/${region}/s3/aws4_request`,
    sha256(canonicalRequest(req, signedHeaders, payloadHash)),
  ].join('\n');
  const key = ['aws4_request'].reduce(
    (k, part) => hmac(k, part),
    hmac(hmac(hmac('AWS4' + secret, day), region), 's3'),
  );
  const expected = hmac(key, stringToSign).toString('hex');
  return expected === signature ? null : 'signature does not match';
}

async function main() {
  const [directory, ...buckets] = process.argv.slice(2);
  const server = new S3rver({
    address: '127.0.0.1',
    port: 0,
    silent: true,
    directory,
    configureBuckets: buckets.map(name => ({ name, configs: [] })),
  });
  server.middleware.unshift(async (ctx, next) => {
    const why = check(ctx.req);
    if (why === null) return next();
    ctx.status = 403;
    ctx.type = 'application/xml';
    ctx.body = `<?xml version="1.0" encoding="UTF-8"?>\n<Error><Code>SignatureDoesNotMatch</Code><Message>${why}</Message></Error>`;
  });
  const { address, port } = await server.run();
  console.log('S3rver listening on %s:%d', address, port);
  // The test that started the store holds the other end of stdin: when it ends, even by a
  // crash, the store ends too.
  process.stdin.on('end', () => process.exit(0));
  process.stdin.on('close', () => process.exit(0));
  process.stdin.resume();
}

main().catch(err => {
  console.error(err);
  process.exit(1);
});
