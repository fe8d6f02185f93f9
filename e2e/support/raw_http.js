import { connect } from 'node:net';

/**
 * Sends `request` as it stands to 127.0.0.1:`port` and collects what comes back until the
 * server closes: {status, headers (the head's lines after the status line), body}.
 */
export function exchangeRaw(port, request, { endSending = false } = {}) {
  return new Promise((done, fail) => {
    const chunks = [];
    const socket = connect({ host: '127.0.0.1', port }, () => {
      socket.write(request);
      if (endSending) socket.end();
    });
    socket.on('data', (chunk) => chunks.push(chunk));
    socket.on('error', fail);
    socket.on('close', () => {
      const text = Buffer.concat(chunks).toString('utf8');
      const headEnd = text.indexOf('\r\n\r\n');
      if (headEnd < 0) return done({ status: 0, headers: [], body: '', text });
      const [statusLine, ...headers] = text.slice(0, headEnd).split('\r\n');
      done({ status: Number(statusLine.split(' ')[1]), headers, body: text.slice(headEnd + 4), text });
    });
  });
}

/** A POST with the given header lines, the body and its Content-Length. */
export function postRequest(target, headerLines, body) {
  return `POST ${target} HTTP/1.1\r\n${headerLines.map((line) => `${line}\r\n`).join('')}Content-Length: ${Buffer.byteLength(body)}\r\n\r\n${body}`;
}
