// @vitest-environment jsdom
import { render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { OPAQUE_WINDOW_ATTRIBUTE, useTransparentPage } from './transparent_page';

function Page() {
  useTransparentPage();
  return null;
}

describe('useTransparentPage', () => {
  afterEach(() => document.documentElement.removeAttribute(OPAQUE_WINDOW_ATTRIBUTE));

  it.each([
    ['a window the desktop can make clear', false, 'transparent'],
    ['a window the host marked opaque', true, ''],
  ])('on %s', (_, opaque, background) => {
    if (opaque) document.documentElement.setAttribute(OPAQUE_WINDOW_ATTRIBUTE, '');
    const { unmount } = render(<Page />);
    expect(document.body.style.background).toBe(background);
    expect(document.documentElement.style.background).toBe(background);
    unmount();
    expect(document.body.style.background).toBe('');
  });
});
