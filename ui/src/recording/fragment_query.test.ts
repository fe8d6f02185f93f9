import { describe, expect, it } from 'vitest';
import { fragmentQuery, readCountdownStart, readMaskHole } from './fragment_query';

describe('window address parameters', () => {
  it.each([
    ['10,20,300,200', { x: 10, y: 20, width: 300, height: 200 }],
    ['-5.5, 0, 1e3, 4', { x: -5.5, y: 0, width: 1000, height: 4 }],
    ['10,20,300', null],
    ['10,20,300,200,1', null],
    ['10,,300,200', null],
    ['10,20,abc,200', null],
    ['10,20,Infinity,200', null],
    [null, null],
  ])('reads the hole %j', (text, hole) => {
    expect(readMaskHole(text)).toEqual(hole);
  });

  it.each([
    ['#countdown?n=3', 3],
    ['#countdown?n=0', null],
    ['#countdown?n=-2', null],
    ['#countdown?n=three', null],
    ['#countdown', null],
    ['#countdown?n=', null],
  ])('reads the first number of %s', (hash, value) => {
    expect(readCountdownStart(fragmentQuery(hash).get('n'))).toBe(value);
  });
});
