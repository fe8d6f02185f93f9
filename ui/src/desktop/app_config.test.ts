import { describe, expect, it } from 'vitest';
import { build_app_config, read_flag, read_lenient_flag } from './app_config';

describe('read_flag', () => {
  it.each([
    [undefined, true, true],
    ['', true, true],
    [undefined, false, false],
    ['', false, false],
    ['false', true, false],
    ['FALSE', true, false],
    ['False', false, false],
    ['false ', true, true],
    [' false', true, true],
    ['0', true, true],
    ['off', true, true],
    ['no', true, true],
    ['true', false, true],
    ['anything', false, true],
  ] as const)('%j with the default %j reads %j', (value, fallback, expected) => {
    expect(read_flag(value, fallback)).toBe(expected);
  });
});

describe('read_lenient_flag', () => {
  it.each([
    [undefined, true],
    ['', true],
    ['false', false],
    ['FALSE', false],
    ['0', false],
    [' off ', false],
    ['Off', false],
    ['no', true],
    ['00', true],
    ['true', true],
  ] as const)('%j reads %j', (value, expected) => {
    expect(read_lenient_flag(value)).toBe(expected);
  });
});

describe('build_app_config', () => {
  it('gives the defaults of an unset build', () => {
    const config = build_app_config({});
    expect(config.brandColor).toBe('#2563eb');
    expect(config.browserExtensionUrl).toBe('');
    expect(config.captureSnippetKey).toBe('');
    const off = Object.entries(config.features).filter(([, on]) => !on).map(([key]) => key);
    expect(off.sort()).toEqual(['browserExtension', 'docs', 'mcp', 'organizations', 'recordingLinks', 'sop']);
    expect(Object.keys(config.features)).toHaveLength(34);
  });

  it.each([
    ['NEXT_PUBLIC_FEATURE_AGENCY_WORKFLOWS', 'false', 'agencyWorkflows', false],
    ['NEXT_PUBLIC_FEATURE_AGENCY_WORKFLOWS', 'FALSE', 'agencyWorkflows', true],
    ['NEXT_PUBLIC_FEATURE_AGENCY_WORKFLOWS', '', 'agencyWorkflows', true],
    ['NEXT_PUBLIC_FEATURE_REVIEWS', 'FALSE', 'reviews', false],
    ['NEXT_PUBLIC_FEATURE_REVIEWS', '0', 'reviews', true],
    ['NEXT_PUBLIC_FEATURE_ASPECT_RATIOS', 'false', 'outputAspectRatios', false],
    ['NEXT_PUBLIC_FEATURE_HIDE_CAMERA_SILENCE', 'false', 'hideCameraDuringSilence', false],
    ['NEXT_PUBLIC_FEATURE_SOP', '', 'sop', false],
    ['NEXT_PUBLIC_FEATURE_SOP', 'no', 'sop', true],
    ['NEXT_PUBLIC_FEATURE_MCP', 'true', 'mcp', true],
    ['NEXT_PUBLIC_FEATURE_ITEM_VISIBILITY', '0', 'itemVisibility', false],
    ['NEXT_PUBLIC_FEATURE_MEDIA_OVERLAYS', ' off ', 'mediaOverlays', false],
    ['NEXT_PUBLIC_FEATURE_AUDIO_TRACKS', 'OFF', 'audioTracks', false],
    ['NEXT_PUBLIC_FEATURE_AUDIO_TRACKS', 'nope', 'audioTracks', true],
  ] as const)('%s=%j sets %s to %j', (name, value, flag, expected) => {
    expect(build_app_config({ [name]: value }).features[flag]).toBe(expected);
  });

  it('counts a build value that is not a text as unset', () => {
    const config = build_app_config({ NEXT_PUBLIC_FEATURE_SOP: true, NEXT_PUBLIC_BRAND_COLOR: 7 });
    expect(config.features.sop).toBe(false);
    expect(config.brandColor).toBe('#2563eb');
  });

  it.each([
    [{ NEXT_PUBLIC_BRAND_COLOR: '' }, 'brandColor', '#2563eb'],
    [{ NEXT_PUBLIC_BRAND_COLOR: '#ff0066' }, 'brandColor', '#ff0066'],
    [{ NEXT_PUBLIC_BROWSER_EXTENSION_URL: 'https://example.test/ext' }, 'browserExtensionUrl', 'https://example.test/ext'],
    [{ NEXT_PUBLIC_BROWSER_EXTENSION_URL: 'http://example.test/ext' }, 'browserExtensionUrl', ''],
    [{ NEXT_PUBLIC_BROWSER_EXTENSION_URL: 'not an address' }, 'browserExtensionUrl', ''],
    [{ NEXT_PUBLIC_CAPTURE_SNIPPET_KEY: 'pk_abcdEFGH' }, 'captureSnippetKey', 'pk_abcdEFGH'],
    [{ NEXT_PUBLIC_CAPTURE_SNIPPET_KEY: 'pk_abc-_123' }, 'captureSnippetKey', 'pk_abc-_123'],
    [{ NEXT_PUBLIC_CAPTURE_SNIPPET_KEY: 'pk_abcdEFG' }, 'captureSnippetKey', ''],
    [{ NEXT_PUBLIC_CAPTURE_SNIPPET_KEY: `pk_${'a'.repeat(128)}` }, 'captureSnippetKey', `pk_${'a'.repeat(128)}`],
    [{ NEXT_PUBLIC_CAPTURE_SNIPPET_KEY: `pk_${'a'.repeat(129)}` }, 'captureSnippetKey', ''],
    [{ NEXT_PUBLIC_CAPTURE_SNIPPET_KEY: 'sk_abcdEFGH' }, 'captureSnippetKey', ''],
    [{ NEXT_PUBLIC_CAPTURE_SNIPPET_KEY: 'pk_abcd EFGH' }, 'captureSnippetKey', ''],
  ] as const)('%j gives %s %j', (values, key, expected) => {
    expect(build_app_config(values)[key]).toBe(expected);
  });
});
