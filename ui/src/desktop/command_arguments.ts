/**
 * How a method's positional parameter becomes a member of the command's argument object when the
 * caller leaves it out: `required` drops the key, `nullWhenLeftOut` sends null, `falseWhenLeftOut`
 * sends false, `absentWhenLeftOut` drops the key (and may be left out).
 */
export type ArgumentMode = 'required' | 'nullWhenLeftOut' | 'falseWhenLeftOut' | 'absentWhenLeftOut';

export interface ArgumentSpec<Key extends string = string, Value = unknown, Mode extends ArgumentMode = ArgumentMode> {
  readonly key: Key;
  readonly mode: Mode;
  /** Carries the parameter's type into the method's signature; never set. */
  readonly value?: () => Value;
}

const argument =
  <Value>() =>
  <const Key extends string>(key: Key): ArgumentSpec<Key, Value, 'required'> => ({ key, mode: 'required' });

export const text = argument<string>();
/** A text the core reads as optional, which the caller passes in place (null for none). */
export const textOrNull = argument<string | null>();
export const number = argument<number>();
export const flag = argument<boolean>();
/** Any JSON value, null included. */
export const json = argument<unknown>();
/** A record that the core reads with its own reader; its shape belongs to the feature that sends it. */
export const record = argument<object>();

export function orNull<const Key extends string, Value>(
  spec: ArgumentSpec<Key, Value, 'required'>,
): ArgumentSpec<Key, Value, 'nullWhenLeftOut'> {
  return { key: spec.key, mode: 'nullWhenLeftOut' };
}

export function orFalse<const Key extends string>(
  spec: ArgumentSpec<Key, boolean, 'required'>,
): ArgumentSpec<Key, boolean, 'falseWhenLeftOut'> {
  return { key: spec.key, mode: 'falseWhenLeftOut' };
}

export function orAbsent<const Key extends string, Value>(
  spec: ArgumentSpec<Key, Value, 'required'>,
): ArgumentSpec<Key, Value, 'absentWhenLeftOut'> {
  return { key: spec.key, mode: 'absentWhenLeftOut' };
}

type ValueOf<Spec> =
  Spec extends ArgumentSpec<string, infer Value, infer Mode>
    ? Mode extends 'required'
      ? Value
      : Mode extends 'nullWhenLeftOut'
        ? Value | null | undefined
        : Value | undefined
    : never;

type AllMayBeLeftOut<Specs> = Specs extends readonly [infer Head, ...infer Rest]
  ? Head extends ArgumentSpec<string, unknown, 'required'>
    ? false
    : AllMayBeLeftOut<Rest>
  : true;

type OptionalValues<Specs> = Specs extends readonly [infer Head, ...infer Rest]
  ? [ValueOf<Head>?, ...OptionalValues<Rest>]
  : [];

/** The method's parameters: one per argument in order; those after the last required one are optional. */
export type MethodParameters<Specs> =
  AllMayBeLeftOut<Specs> extends true
    ? OptionalValues<Specs>
    : Specs extends readonly [infer Head, ...infer Rest]
      ? [ValueOf<Head>, ...MethodParameters<Rest>]
      : [];

/** The argument object for the parameters a method received. */
export function argumentObject(specs: readonly ArgumentSpec[], values: readonly unknown[]): Record<string, unknown> {
  const object: Record<string, unknown> = {};
  specs.forEach((spec, index) => {
    const value = values[index];
    if (value !== undefined) object[spec.key] = value;
    else if (spec.mode === 'nullWhenLeftOut') object[spec.key] = null;
    else if (spec.mode === 'falseWhenLeftOut') object[spec.key] = false;
  });
  return object;
}
