import { describe, expect, it } from 'vitest';
import { realtime_recording_trusted, recording_type, web_engine } from './engine';

describe('web engine', () => {
  it.each([
    ['Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/140.0.0.0 Safari/537.36', 'chromium', true],
    ['Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) HeadlessChrome/140.0.0.0 Safari/537.36', 'chromium', true],
    ['Mozilla/5.0 (X11; Ubuntu; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.0 Safari/605.1.15', 'webkit', false],
    ['Mozilla/5.0 (X11; Linux x86_64; rv:128.0) Gecko/20100101 Firefox/128.0', 'other', true],
  ] as const)('%s is %s', (agent, engine, trusted) => {
    expect(web_engine(agent)).toBe(engine);
    expect(realtime_recording_trusted(engine)).toBe(trusted);
  });

  it('picks the first recording type the recorder supports', () => {
    expect(recording_type((type) => type.startsWith('video/webm;codecs=vp8'))).toBe('video/webm;codecs=vp8,opus');
    expect(recording_type(() => false)).toBeNull();
    expect(recording_type(undefined)).toBe('video/mp4');
  });
});
