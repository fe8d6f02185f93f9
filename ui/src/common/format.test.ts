import { describe, expect, it } from 'vitest';
import { format_duration, format_size } from './format';

describe('format_duration', () => {
  it.each([
    [-5_000, '0:00'],
    [0, '0:00'],
    [499, '0:00'],
    [500, '0:01'],
    [59_499, '0:59'],
    [59_500, '1:00'],
    [123_000, '2:03'],
    [3_599_499, '59:59'],
    [3_600_000, '1:00:00'],
    [3_723_000, '1:02:03'],
    [36_000_000, '10:00:00'],
  ])('%d ms reads %s', (milliseconds, text) => {
    expect(format_duration(milliseconds)).toBe(text);
  });
});

describe('format_size', () => {
  it.each([
    [0, '1 KB'],
    [511, '1 KB'],
    [1_536, '2 KB'],
    [1_048_575, '1024 KB'],
    [1_048_576, '1.0 MB'],
    [1_572_864, '1.5 MB'],
    [1_073_741_823, '1024.0 MB'],
    [1_073_741_824, '1.00 GB'],
    [5_905_580_032, '5.50 GB'],
  ])('%d bytes reads %s', (bytes, text) => {
    expect(format_size(bytes)).toBe(text);
  });
});
