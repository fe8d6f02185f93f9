import { describe, expect, it } from 'vitest';
import { parsePickerQuery } from './picker_query';

const facts = { innerWidth: 800, innerHeight: 600, devicePixelRatio: 2 };

describe('parsePickerQuery', () => {
  it('reads two displays, the first without a scale taking the device pixel ratio', () => {
    const context = parsePickerQuery('#area-picker?display=2&displays=1,0,0,1512,982;2,1512,0,1920,1080,1.5', facts);
    expect(context.displays).toEqual([
      { id: 1, x: 0, y: 0, width: 1512, height: 982, scale: 2 },
      { id: 2, x: 1512, y: 0, width: 1920, height: 1080, scale: 1.5 },
    ]);
    expect(context.self.id).toBe(2);
    expect(context.purpose).toBe('record');
    expect(context.restored).toBe(false);
  });

  it.each([
    ['a part of four numbers and one with a word are skipped', 'displays=1,0,0,1512;2,x,0,10,10;3,0,0,10,10,0', [3]],
    ['an empty number is not zero', 'displays=1,,0,10,10;4,0,0,10,10', [4]],
    ['seven numbers are too many', 'displays=1,0,0,10,10,1,1', [9]],
    ['nothing usable falls back to the window itself', 'displays=;;', [9]],
  ])('%s', (_, displays, ids) => {
    const context = parsePickerQuery(`#area-picker?display=9&${displays}`, facts);
    expect(context.displays.map((d) => d.id)).toEqual(ids);
  });

  it('falls back to the window when its own display is missing', () => {
    const context = parsePickerQuery('#area-picker?display=9', facts);
    expect(context.self).toEqual({ id: 9, x: 0, y: 0, width: 800, height: 600, scale: 2 });
    expect(parsePickerQuery('#area-picker', { ...facts, devicePixelRatio: 0 }).self.scale).toBe(1);
  });

  it.each([
    ['gx=1&gy=2&gw=16&gh=16', { x: 1, y: 2, width: 16, height: 16 }],
    ['gx=1&gy=2&gw=15&gh=16', null],
    ['gx=1&gy=2&gw=100&gh=15', null],
    ['gx=1&gy=2&gw=100', null],
    ['gx=&gy=2&gw=100&gh=100', null],
    ['gx=Infinity&gy=2&gw=100&gh=100', null],
    ['gy=2&gh=100', null],
    ['gx=-1440&gy=982.5&gw=800&gh=450', { x: -1440, y: 982.5, width: 800, height: 450 }],
  ])('the initial area of %s', (query, rect) => {
    expect(parsePickerQuery(`#area-picker?display=1&${query}`, facts).rect).toEqual(rect);
  });

  it.each([
    ['purpose=screenshot', 'screenshot'],
    ['purpose=scrolling', 'scrolling'],
    ['purpose=text', 'text'],
    ['purpose=Text', 'record'],
    ['purpose=gif', 'record'],
    ['', 'record'],
  ])('the purpose of %s', (query, purpose) => {
    expect(parsePickerQuery(`#area-picker?${query}`, facts).purpose).toBe(purpose);
  });

  it('is restored only for exactly 1', () => {
    expect(parsePickerQuery('#area-picker?restored=1', facts).restored).toBe(true);
    expect(parsePickerQuery('#area-picker?restored=true', facts).restored).toBe(false);
  });
});
