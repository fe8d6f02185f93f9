// @vitest-environment jsdom
import { render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { OPAQUE_WINDOW_ATTRIBUTE, PANEL_BACKDROP, useTransparentPage } from './transparent_page';

function Page({ backdrop }: { readonly backdrop: string | undefined }) {
  useTransparentPage(backdrop);
  return null;
}

describe('useTransparentPage', () => {
  afterEach(() => document.documentElement.removeAttribute(OPAQUE_WINDOW_ATTRIBUTE));

  it.each([
    ['a window the desktop can make clear', false, undefined, 'transparent'],
    ['a clear panel window', false, PANEL_BACKDROP, 'transparent'],
    ['a window the host marked opaque', true, undefined, ''],
    ['a panel window the host marked opaque', true, PANEL_BACKDROP, PANEL_BACKDROP],
  ])('on %s', (_, opaque, backdrop, background) => {
    if (opaque) document.documentElement.setAttribute(OPAQUE_WINDOW_ATTRIBUTE, '');
    const { unmount } = render(<Page backdrop={backdrop} />);
    expect(document.body.style.background).toBe(background);
    expect(document.documentElement.style.background).toBe(background);
    unmount();
    expect(document.body.style.background).toBe('');
  });
});
