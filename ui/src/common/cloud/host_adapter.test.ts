// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { EXPORT_CANCELED, is_canceled_save, open_reply_address, private_link_address, save_blob, save_file_through } from './host_adapter';

describe('addresses the host opens', () => {
  it.each([
    ['https://files.test/pack.zip?sig=1', 'https://files.test/pack.zip?sig=1'],
    ['http://127.0.0.1:9/a', 'http://127.0.0.1:9/a'],
    ['javascript:alert(1)', null],
    ['file:///etc/passwd', null],
    ['/relative/path', null],
    [42, null],
  ])('opens %j as %j', (address, opened) => {
    const asked: string[] = [];
    const host = { openUrl: async (url: string) => void asked.push(url) };
    expect(open_reply_address(host, address)).toBe(opened !== null);
    expect(asked).toEqual(opened === null ? [] : [opened]);
  });

  it('builds private links on the web application, else on the page', () => {
    expect(private_link_address({ publicOrigin: 'https://app.test' }, '/review/tok', 'http://127.0.0.1:1')).toBe('https://app.test/review/tok');
    expect(private_link_address({ publicOrigin: null }, '/request/t2', 'http://127.0.0.1:1')).toBe('http://127.0.0.1:1/request/t2');
  });
});

describe('saving a file through the host', () => {
  it.each([
    ['a chosen path', '/home/me/Downloads/capture.har', '/home/me/Downloads/capture.har'],
    ['a closed panel', null, EXPORT_CANCELED],
  ])('answers %s', async (_name, reply, outcome) => {
    const sent: [Blob, string][] = [];
    const save = save_file_through(async (blob, name) => {
      sent.push([blob, name]);
      return reply;
    });
    const blob = new Blob(['{}']);
    const result = save(blob, 'capture.har');
    if (reply === null) await expect(result).rejects.toThrow(outcome);
    else await expect(result).resolves.toBe(outcome);
    expect(sent).toEqual([[blob, 'capture.har']]);
  });

  it('passes the core\'s refusal on unchanged', async () => {
    const save = save_file_through(() => Promise.reject(new Error("Vantorix can't save that kind of file")));
    await expect(save(new Blob(['x']), 'a.exe')).rejects.toThrow("Vantorix can't save that kind of file");
  });

  it.each([
    [new Error(EXPORT_CANCELED), true],
    ['The user CANCELLED', true],
    [new Error('File error: disk full'), false],
    [undefined, false],
  ])('counts %o as cancelled: %s', (error, canceled) => {
    expect(is_canceled_save(error)).toBe(canceled);
  });

  it('downloads in the browser under the same name when the host cannot save', async () => {
    const clicked: string[] = [];
    const page = document.implementation.createHTMLDocument('t');
    page.addEventListener('click', (event) => {
      const link = event.target as HTMLAnchorElement;
      clicked.push(link.download);
      event.preventDefault();
    });
    await save_blob({}, new Blob(['{}']), 'capture.har', page);
    expect(clicked).toEqual(['capture.har']);
    expect(page.querySelectorAll('a')).toHaveLength(0);
    const saved: string[] = [];
    await save_blob({ saveFile: async (_blob, name) => (saved.push(name), '/tmp/x') }, new Blob(['{}']), 'capture.har', page);
    expect(saved).toEqual(['capture.har']);
    expect(clicked).toHaveLength(1);
  });
});
