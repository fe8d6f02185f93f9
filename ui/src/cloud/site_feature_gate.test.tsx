// @vitest-environment jsdom
import '../common/testing/dom_setup';
import { screen, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { SiteFeatureGate } from '../common/cloud/site_feature_gate';
import { WebSwitchSource } from '../common/cloud/web_switches';
import { render_in_main_window } from '../desktop/testing/frame_harness';

const SETTINGS = { webUrl: 'https://app.test/', convexUrl: 'https://b.test', organizations: false };

function draw(webUrl: string, answer: Promise<unknown> | null, strict: boolean) {
  const asked: string[] = [];
  const switches = new WebSwitchSource(async (url) => {
    asked.push(url);
    if (answer === null) throw new TypeError('Failed to fetch');
    const body = await answer;
    return { ok: true, json: async () => body };
  });
  render_in_main_window(
    <SiteFeatureGate feature="mediaOverlays" title="Media isn't turned on for your Vantorix site" body="Ask whoever runs it." strict={strict}>
      <p>Shelf</p>
    </SiteFeatureGate>,
    { cloud: { settings: { ...SETTINGS, webUrl }, switches } },
  );
  return asked;
}

describe('the site-feature gate', () => {
  it.each([
    ['off when the site says false', { mediaOverlays: false }, false, 'off'],
    ['on when a lenient switch is missing', {}, false, 'on'],
    ['off when a strict switch is missing', {}, true, 'off'],
    ['off when a strict switch is only truthy', { mediaOverlays: 'yes' }, true, 'off'],
    ['on when a strict switch is true', { mediaOverlays: true }, true, 'on'],
    ['on when the lenient probe failed', null, false, 'on'],
  ] as const)('is %s', async (_case, answer, strict, shown) => {
    const asked = draw('https://app.test/', answer === null ? null : Promise.resolve(answer), strict);
    if (shown === 'on') expect(await screen.findByText('Shelf')).toBeTruthy();
    else expect(await screen.findByText("Media isn't turned on for your Vantorix site")).toBeTruthy();
    expect(screen.queryByText(shown === 'on' ? "Media isn't turned on for your Vantorix site" : 'Shelf')).toBeNull();
    expect(asked).toEqual(['https://app.test/api/features']);
  });

  it('waits with a spinner for the answer, and asks nothing without a web address', async () => {
    let answer: (value: unknown) => void = () => undefined;
    draw('https://app.test', new Promise((resolve) => (answer = resolve)), false);
    expect(screen.getByLabelText('Checking your Vantorix site')).toBeTruthy();
    expect(screen.queryByText('Shelf')).toBeNull();
    answer({ mediaOverlays: true });
    expect(await screen.findByText('Shelf')).toBeTruthy();

    const asked = draw('', Promise.resolve({}), true);
    await waitFor(() => expect(screen.getAllByText("Media isn't turned on for your Vantorix site")).toHaveLength(1));
    expect(asked).toEqual([]);
  });
});
