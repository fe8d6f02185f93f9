import type { Rect } from './area_geometry';
import { fragmentQuery } from './fragment_query';

export type PickerPurpose = 'record' | 'screenshot' | 'scrolling' | 'text';

/** A display as a picker window knows it: global points and pixels per point. */
export interface PickerDisplay extends Rect {
  readonly id: number;
  readonly scale: number;
}

/** What a picker window reads from its address once. */
export interface PickerContext {
  readonly self: PickerDisplay;
  readonly displays: readonly PickerDisplay[];
  readonly rect: Rect | null;
  readonly purpose: PickerPurpose;
  readonly restored: boolean;
}

/** What the window itself knows, for a query that lacks its own display. */
export interface PickerWindowFacts {
  readonly innerWidth: number;
  readonly innerHeight: number;
  readonly devicePixelRatio: number;
}

const MIN_INITIAL_SIDE = 16;

function readDisplays(value: string | null, ratio: number): PickerDisplay[] {
  if (value === null) return [];
  return value.split(';').flatMap((part) => {
    const numbers = part.split(',').map((item) => (item.trim() === '' ? NaN : Number(item)));
    if ((numbers.length !== 5 && numbers.length !== 6) || !numbers.every(Number.isFinite)) return [];
    const [id = 0, x = 0, y = 0, width = 0, height = 0, scale] = numbers;
    return [{ id, x, y, width, height, scale: scale !== undefined && scale > 0 ? scale : ratio }];
  });
}

function readNumber(query: URLSearchParams, key: string): number {
  const text = query.get(key);
  return text === null || text.trim() === '' ? NaN : Number(text);
}

function readRect(query: URLSearchParams): Rect | null {
  if (query.get('gw') === null) return null;
  const [x, y, width, height] = ['gx', 'gy', 'gw', 'gh'].map((key) => readNumber(query, key)) as [number, number, number, number];
  if (![x, y, width, height].every(Number.isFinite)) return null;
  if (width < MIN_INITIAL_SIDE || height < MIN_INITIAL_SIDE) return null;
  return { x, y, width, height };
}

function readPurpose(text: string | null): PickerPurpose {
  return text === 'screenshot' || text === 'scrolling' || text === 'text' ? text : 'record';
}

/** The picker context of the address fragment `hash` ("#area-picker?display=1&…"). */
export function parsePickerQuery(hash: string, facts: PickerWindowFacts): PickerContext {
  const query = fragmentQuery(hash);
  const ratio = facts.devicePixelRatio > 0 ? facts.devicePixelRatio : 1;
  const listed = readDisplays(query.get('displays'), ratio);
  const id = readNumber(query, 'display');
  const ownId = Number.isFinite(id) ? id : 0;
  const self = listed.find((display) => display.id === ownId) ?? {
    id: ownId,
    x: 0,
    y: 0,
    width: facts.innerWidth,
    height: facts.innerHeight,
    scale: ratio,
  };
  return {
    self,
    displays: listed.length > 0 ? listed : [self],
    rect: readRect(query),
    purpose: readPurpose(query.get('purpose')),
    restored: query.get('restored') === '1',
  };
}
