// What jsdom lacks of a browser that the kit's primitives use. Imported first by component tests.
import { afterEach } from 'vitest';
import { cleanup, configure } from '@testing-library/react';

class NoResizeObserver {
  observe(): void {}
  unobserve(): void {}
  disconnect(): void {}
}

const globals = globalThis as Record<string, unknown>;
globals.ResizeObserver ??= NoResizeObserver;
globals.IS_REACT_ACT_ENVIRONMENT = true;
// Radix opens menus on pointer presses, which jsdom would send without their button.
globals.PointerEvent ??= class PointerEvent extends MouseEvent {
  readonly pointerType: string;
  readonly pointerId: number;
  constructor(type: string, init: PointerEventInit = {}) {
    super(type, init);
    this.pointerType = init.pointerType ?? 'mouse';
    this.pointerId = init.pointerId ?? 1;
  }
};
window.matchMedia ??= (query: string) =>
  ({ matches: false, media: query, addEventListener() {}, removeEventListener() {}, addListener() {}, removeListener() {} }) as unknown as MediaQueryList;
Element.prototype.scrollIntoView ??= function scrollIntoView() {};
Element.prototype.hasPointerCapture ??= () => false;
Element.prototype.releasePointerCapture ??= () => undefined;
HTMLElement.prototype.scrollTo ??= function scrollTo() {};

// A loaded machine (the whole suite runs in parallel) draws slowly; waits end on the condition.
configure({ asyncUtilTimeout: 10_000 });

// jsdom parses its whole default stylesheet on the first getComputedStyle, which role queries and
// user-event clicks make: a third of a second here, seconds on a loaded machine. Paid once while
// the file loads, it stays out of the first test's time.
getComputedStyle(document.documentElement);

afterEach(() => cleanup());
