import { type Capture, EMPTY_STACK, type StackView } from './stack_model';

/** The window's own copy of the stack: the core's latest view with the user's changes applied at once. */
export type StackAction =
  | { readonly type: 'view'; readonly view: StackView }
  | { readonly type: 'close'; readonly id: string }
  | { readonly type: 'pin'; readonly id: string; readonly pinned: boolean }
  | { readonly type: 'patch'; readonly id: string; readonly patch: Partial<Capture> }
  | { readonly type: 'collapsed'; readonly collapsed: boolean };

export const INITIAL_STACK: StackView = EMPTY_STACK;

export function stack_reducer(state: StackView, action: StackAction): StackView {
  switch (action.type) {
    case 'view':
      return action.view;
    case 'close':
      return { ...state, cards: state.cards.filter((card) => card.capture.id !== action.id) };
    case 'pin':
      return { ...state, cards: state.cards.map((card) => (card.capture.id === action.id ? { ...card, pinned: action.pinned } : card)) };
    case 'patch':
      return {
        ...state,
        cards: state.cards.map((card) => (card.capture.id === action.id ? { ...card, capture: { ...card.capture, ...action.patch } } : card)),
      };
    case 'collapsed':
      return { ...state, collapsed: action.collapsed };
  }
}
