import { describe, expect, it } from 'vitest';
import { open_reply_address, private_link_address } from './host_adapter';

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
