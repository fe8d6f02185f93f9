export * from '../../common/guide/guide_limits';
