import { cut_utf16 } from './guide_text';
import { guide_limits } from './guide_limits';
import { find_sensitive_values, HIDDEN_AS } from './sensitive_values';

/** What a step's action says of a typed value: hidden (with the words that stand for it) or shown. */
export interface TypedValueFields {
  readonly valueHidden?: true;
  readonly hiddenAs?: string;
  readonly value?: string;
}

export interface TypedValueOptions {
  readonly hideSensitiveValues: boolean;
  readonly customTerms: readonly string[];
}

export function typed_value_fields(value: string | null, secure: boolean, options: TypedValueOptions): TypedValueFields {
  if (secure) return { valueHidden: true, hiddenAs: HIDDEN_AS.password };
  const cut = cut_utf16(value ?? '', guide_limits.typedValue);
  if (cut === '') return {};
  if (options.hideSensitiveValues) {
    const first = find_sensitive_values(cut, options.customTerms)[0];
    if (first !== undefined) return { valueHidden: true, hiddenAs: HIDDEN_AS[first.kind] };
  }
  return { value: cut };
}
