// @vitest-environment jsdom
import '../common/testing/dom_setup';
import { render } from '@testing-library/react';
import { type ReactNode, useEffect } from 'react';
import { describe, expect, it } from 'vitest';
import { useWindowReadyMark, WINDOW_READY_ATTRIBUTE } from './window_ready';

const isMarked = () => document.documentElement.hasAttribute(WINDOW_READY_ATTRIBUTE);

function Window({ children }: { readonly children: ReactNode }) {
  useWindowReadyMark();
  return <>{children}</>;
}

describe('useWindowReadyMark', () => {
  it('marks the window only after the effects of the view it holds ran, and unmarks it when it goes', () => {
    const seenByView: boolean[] = [];
    function View() {
      // A view attaches its key handlers in an effect like this one.
      useEffect(() => {
        seenByView.push(isMarked());
      }, []);
      return <p>view</p>;
    }
    const { unmount } = render(
      <Window>
        <View />
      </Window>,
    );
    expect(seenByView).toEqual([false]);
    expect(isMarked()).toBe(true);
    unmount();
    expect(isMarked()).toBe(false);
  });
});
