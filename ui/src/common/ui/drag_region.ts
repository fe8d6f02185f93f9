/**
 * Marks an element as a window-drag region: pressing and dragging on it moves the window, as a
 * title bar does. "self" regions drag only from the element's own background; "deep" ones also from
 * any of its descendants that is not a control (buttons, fields and links keep their clicks).
 * Spread the result on the element: `<header {...dragRegion('deep')}>`.
 */
export function dragRegion(reach: 'self' | 'deep' = 'self'): { readonly 'data-drag-region': string } {
  return { 'data-drag-region': reach === 'deep' ? 'deep' : '' };
}
